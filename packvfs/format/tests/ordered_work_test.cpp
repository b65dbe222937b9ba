#include "packvfs/format/ordered_work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace packvfs {
namespace {

// Native only for more than one worker: Windows programs with threads are not reliable under the emulator.
#ifdef _WIN32
constexpr unsigned kWorkerCounts[] = {1};
#else
constexpr unsigned kWorkerCounts[] = {1, 2, 5};
#endif

TEST(RunOrdered, CommitsEveryItemInOrderAfterItWasPrepared) {
    for (unsigned workers : kWorkerCounts) {
        constexpr std::size_t kCount = 200;
        std::vector<std::atomic<int>> prepared(kCount);
        std::vector<std::size_t> committed;
        const bool ok = RunOrdered(
            kCount, workers, 3,
            [&](std::size_t i, unsigned worker) {
                EXPECT_LT(worker, workers);
                prepared[i] += 1;
            },
            [&](std::size_t i) {
                EXPECT_EQ(prepared[i], 1) << i;
                committed.push_back(i);
                return true;
            });
        EXPECT_TRUE(ok);
        ASSERT_EQ(committed.size(), kCount) << workers;
        for (std::size_t i = 0; i < kCount; ++i) {
            EXPECT_EQ(committed[i], i);
            EXPECT_EQ(prepared[i], 1) << workers << " " << i;
        }
    }
}

TEST(RunOrdered, AFalseCommitStopsAndAFailedPrepareThrowsInItsTurn) {
    for (unsigned workers : kWorkerCounts) {
        std::atomic<std::size_t> highestPrepared = 0;
        std::size_t commits = 0;
        EXPECT_FALSE(RunOrdered(
            1000, workers, 2,
            [&](std::size_t i, unsigned) {
                std::size_t seen = highestPrepared;
                while (i > seen && !highestPrepared.compare_exchange_weak(seen, i)) {
                }
            },
            [&](std::size_t i) {
                ++commits;
                return i < 9;
            }));
        EXPECT_EQ(commits, 10u);
        // Nothing runs far past the stop: at most `ahead` items beyond the last commit, per worker race.
        EXPECT_LT(highestPrepared.load(), 20u) << workers;

        std::vector<std::size_t> committed;
        EXPECT_THROW(RunOrdered(
                         50, workers, 4,
                         [](std::size_t i, unsigned) {
                             if (i == 7) {
                                 throw std::runtime_error("read failed");
                             }
                         },
                         [&](std::size_t i) {
                             committed.push_back(i);
                             return true;
                         }),
                     std::runtime_error);
        EXPECT_EQ(committed.size(), 7u) << workers;
    }
}

// A slow first item: the other workers run ahead only until the finished items waiting for their commit
// weigh more than the limit; a limit below any single item still lets every item through, in order.
TEST(RunOrdered, HeldWeightBoundsWhatWaitsForItsCommit) {
    constexpr std::size_t kWeight = 10;
    for (unsigned workers : kWorkerCounts) {
        for (const std::size_t limit : {std::size_t{25}, std::size_t{0}}) {
            std::atomic<std::size_t> waiting = 0; // weight prepared and not yet committed
            std::atomic<std::size_t> mostWaiting = 0;
            std::vector<std::size_t> committed;
            const HeldWeight held{limit, [](std::size_t) { return kWeight; }};
            const bool ok = RunOrdered(
                60, workers, 100,
                [&](std::size_t i, unsigned) {
                    if (i == 0) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    }
                    const std::size_t now = waiting += kWeight;
                    std::size_t seen = mostWaiting;
                    while (now > seen && !mostWaiting.compare_exchange_weak(seen, now)) {
                    }
                },
                [&](std::size_t i) {
                    waiting -= kWeight;
                    committed.push_back(i);
                    return true;
                },
                held);
            EXPECT_TRUE(ok);
            ASSERT_EQ(committed.size(), 60u);
            EXPECT_TRUE(std::is_sorted(committed.begin(), committed.end()));
            // Each worker may finish one item past the limit, and one more may be counted here before the
            // run has seen it.
            EXPECT_LE(mostWaiting.load(), limit + 2 * workers * kWeight) << workers << " " << limit;
        }
    }
}

} // namespace
} // namespace packvfs
