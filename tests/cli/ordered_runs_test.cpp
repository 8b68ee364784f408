// Several runs in parallel, their outcomes handed on in order with a bounded number waiting.

#include "cli/ordered_runs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace vernalith {
namespace {

TEST(OrderedRuns, OutcomesComeInOrderWithAtMostTheWindowUnderWayOrWaiting) {
    for (const size_t workers : {1, 3, 8}) {
        const size_t count = 60, window = 2 * workers;
        std::atomic<size_t> started{0}, emittedCount{0};
        size_t mostAhead = 0;
        std::mutex lock;
        std::vector<size_t> order;
        RunInOrder(
            count, workers, window,
            [&](size_t index) {
                const size_t ahead = ++started - emittedCount;
                {
                    std::lock_guard guard(lock);
                    mostAhead = std::max(mostAhead, ahead);
                }
                // The early runs take longest, so that later ones finish first.
                std::this_thread::sleep_for(std::chrono::microseconds(index < 5 ? 3000 : 100));
                return RunOutcome{std::to_string(index), "", index % 7 != 3};
            },
            [&](size_t index, RunOutcome& outcome) {
                EXPECT_EQ(outcome.bytes, std::to_string(index));
                EXPECT_EQ(outcome.ok, index % 7 != 3);
                order.push_back(index);
                ++emittedCount;
                return true;
            });
        ASSERT_EQ(order.size(), count);
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(order[i], i);
        EXPECT_LE(mostAhead, window) << workers;
    }
}

TEST(OrderedRuns, NoRunStartsOnceTheOutputFailed) {
    std::atomic<size_t> started{0};
    std::vector<size_t> emitted;
    RunInOrder(
        100, 4, 4,
        [&](size_t index) {
            ++started;
            return RunOutcome{std::to_string(index), "", true};
        },
        [&](size_t index, RunOutcome&) {
            emitted.push_back(index);
            return index < 2;  // the third output fails
        });
    EXPECT_EQ(emitted, (std::vector<size_t>{0, 1, 2}));
    EXPECT_LE(started.load(), 3u + 4u);  // those under way when it failed finish; no others start
}

}  // namespace
}  // namespace vernalith
