// The job queue of glyphora-master: every job once, each thread with its own
// font cache, and failures reported as one thread would report them.
#include "Master.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace master {

// Stands in for the rendering side's cache: it only tells whether one exists
// on the current thread.
struct FontCache::Fonts {};
thread_local int CachesOnThread = 0;
FontCache::FontCache() : fonts_(std::make_unique<Fonts>()), outer_(nullptr) { ++CachesOnThread; }
FontCache::~FontCache() { --CachesOnThread; }

} // namespace master

namespace {

using master::RunJobs;

TEST(MasterJobs, EveryJobRunsOnceOnAtMostTheThreadsAsked)
{
    for (int threads : {1, 2, 4, 50})
        for (std::size_t count : {0u, 1u, 7u, 100u})
            for (bool someContended : {false, true}) {
                SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(count) + " jobs" +
                             (someContended ? ", every third contended" : ""));
                std::vector<std::atomic<int>> runs(count);
                std::atomic<int> withoutCache{0};
                std::mutex mutex;
                std::set<std::thread::id> ids;
                std::vector<int> done(count, 0);
                RunJobs(
                    count, threads,
                    [&](std::size_t i) {
                        ++runs[i];
                        if (master::CachesOnThread != 1)
                            ++withoutCache;
                        const std::lock_guard<std::mutex> lock(mutex);
                        ids.insert(std::this_thread::get_id());
                    },
                    [&](std::size_t i) { ++done[i]; },
                    [&](std::size_t i) { return someContended && i % 3 == 0; });
                for (std::size_t i = 0; i < count; ++i) {
                    EXPECT_EQ(runs[i], 1) << "job " << i;
                    EXPECT_EQ(done[i], 1) << "job " << i;
                }
                EXPECT_EQ(withoutCache, 0);
                EXPECT_LE(ids.size(), std::min<std::size_t>(threads, count));
                if (threads == 1 && count > 0) {
                    EXPECT_EQ(ids, std::set<std::thread::id>{std::this_thread::get_id()});
                }
                EXPECT_EQ(master::CachesOnThread, 0) << "the calling thread's cache is gone again";
            }
}

TEST(MasterJobs, ContendedJobsRunOneAtATimeWhileOthersAreLeft)
{
    // The contended jobs come first; the others take far longer in all.
    for (int threads : {2, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const std::size_t contended = 4, count = contended + 60;
        std::atomic<int> running{0}, most{0};
        RunJobs(
            count, threads,
            [&](std::size_t i) {
                if (i < contended) {
                    const int now = ++running;
                    int seen = most;
                    while (now > seen && !most.compare_exchange_weak(seen, now)) {
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    --running;
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(3));
                }
            },
            {}, [&](std::size_t i) { return i < contended; });
        EXPECT_EQ(most, 1);
    }
}

TEST(MasterJobs, TheLowestFailingJobIsReportedAndHigherOnesDoNotStart)
{
    for (int threads : {1, 2, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const std::size_t count = 200;
        std::vector<std::atomic<int>> runs(count);
        std::string message;
        try {
            RunJobs(
                count, threads,
                [&](std::size_t i) {
                    ++runs[i];
                    if (i == 3) {
                        // Fails after the others have failed on other threads.
                        std::this_thread::sleep_for(std::chrono::milliseconds(threads > 1 ? 100 : 0));
                        throw master::Failure("job 3");
                    }
                    if (i == 7 || i == 150)
                        throw master::Failure("job " + std::to_string(i));
                    // The jobs above the failure take a moment, as real ones do:
                    // a thread that is descheduled between job 7's failure and
                    // recording it must not let a hundred empty jobs start.
                    if (threads > 1 && i > 7)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                },
                {},
                // Job 150 is contended and so runs early, on one thread first of all.
                [](std::size_t i) { return i == 150; });
        } catch (const master::Failure& e) {
            message = e.what();
        }
        EXPECT_EQ(message, "job 3");
        for (std::size_t i = 0; i <= 3; ++i) {
            EXPECT_EQ(runs[i], 1) << "job " << i;
        }
        // Jobs already running finish, but no more start above a failure.
        std::size_t started = 0;
        for (std::size_t i = 4; i < count; ++i)
            started += runs[i];
        if (threads == 1) {
            EXPECT_EQ(started, 1u) << "only job 150, before job 3 failed";
        } else {
            EXPECT_LT(started, 50u);
        }
    }
}

} // namespace
