#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vernalith {

// What one run of several left to be written: the bytes for standard output (empty where the run wrote
// its own file), its notices and errors (whole lines), and whether it succeeded.
struct RunOutcome {
    std::string bytes;
    std::string messages;
    bool ok = true;
};

// Runs `count` runs on `workers` threads and hands their outcomes to `emit` on the calling thread in
// the order of their indices, as each one and all before it are done. At most `window` runs are
// under way or done and not yet emitted, so memory stays bounded however many there are. `emit`
// returns false to stop: no run starts after that (those under way finish). `run` is called on the
// workers and must not throw.
void RunInOrder(size_t count, size_t workers, size_t window, const std::function<RunOutcome(size_t)>& run,
                const std::function<bool(size_t, RunOutcome&)>& emit);

}  // namespace vernalith
