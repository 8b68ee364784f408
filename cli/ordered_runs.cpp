/*
 * Several runs go to worker threads, and their outcomes come back on the calling thread in index
 * order. Workers take indices from the shared `next` counter under one mutex, run them outside the
 * lock and store each outcome in `done` under its index. The calling thread waits for index
 * `emitted`, hands it to `emit` outside the lock, then advances. One condition variable wakes both
 * sides on every change of `next`, `emitted`, `done` or `stopped`.
 */
#include "cli/ordered_runs.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace vernalith {

void RunInOrder(size_t count, size_t workers, size_t window, const std::function<RunOutcome(size_t)>& run,
                const std::function<bool(size_t, RunOutcome&)>& emit) {
    std::mutex lock;
    std::condition_variable changed;
    size_t next = 0;     // the next run to start
    size_t emitted = 0;  // the runs handed to `emit`
    bool stopped = false;
    std::map<size_t, RunOutcome> done;
    // A window of 0 would let no run start and the emitting loop would wait forever, so it is
    // raised to 1.
    window = std::max<size_t>(window, 1);

    auto worker = [&] {
        for (;;) {
            size_t index;
            {
                std::unique_lock guard(lock);
                // A worker may start a run only while fewer than `window` indices are ahead of
                // `emitted`. For example, with window 4 and emitted 2, indices 2 to 5 may start
                // and 6 waits until index 2 is emitted.
                changed.wait(guard, [&] { return stopped || next == count || next < emitted + window; });
                if (stopped || next == count) return;
                index = next++;
            }
            RunOutcome outcome = run(index);
            std::lock_guard guard(lock);
            done.emplace(index, std::move(outcome));
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    // At least one thread, and never more threads than there are runs.
    for (size_t i = 0; i < std::clamp<size_t>(workers, 1, count); ++i) threads.emplace_back(worker);

    for (;;) {
        RunOutcome outcome;
        size_t index;
        {
            std::unique_lock guard(lock);
            if (emitted == count || stopped) break;
            // Waits until the outcome with the lowest index not yet emitted is stored; later
            // outcomes stay in `done` meanwhile.
            changed.wait(guard, [&] { return done.count(emitted) > 0; });
            index = emitted;
            outcome = std::move(done.at(index));
            done.erase(index);
        }
        // Runs outside the lock, so workers keep running and storing outcomes while `emit` writes.
        const bool goOn = emit(index, outcome);
        std::lock_guard guard(lock);
        ++emitted;
        stopped = !goOn;
        changed.notify_all();
    }
    {
        std::lock_guard guard(lock);
        // Wakes every worker still waiting on the window so that each one returns and the joins
        // below finish.
        stopped = true;
        changed.notify_all();
    }
    for (std::thread& thread : threads) thread.join();
}

}  // namespace vernalith
