// A queue of numbered jobs worked off by a few threads.
#include "Master.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace master {

void RunJobs(std::size_t count, int threads, const std::function<void(std::size_t)>& job,
             const std::function<void(std::size_t)>& done)
{
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex mutex; // guards firstFailure, failure and the calls of done
    std::size_t firstFailure = count;
    std::exception_ptr failure;

    auto work = [&] {
        const FontCache fonts;
        while (!failed) {
            const std::size_t i = next++;
            if (i >= count)
                break;
            try {
                job(i);
                if (done) {
                    const std::lock_guard<std::mutex> lock(mutex);
                    done(i);
                }
            } catch (...) {
                // Every job below i has started already and runs to its end,
                // so the lowest failing index is the one a single thread
                // would have stopped at.
                const std::lock_guard<std::mutex> lock(mutex);
                if (i < firstFailure) {
                    firstFailure = i;
                    failure = std::current_exception();
                }
                failed = true;
            }
        }
    };

    const std::size_t wanted = std::min<std::size_t>(std::max(threads, 1), count);
    std::vector<std::thread> pool;
    if (wanted > 1) {
        pool.reserve(wanted);
        try {
            while (pool.size() < wanted)
                pool.emplace_back(work);
        } catch (const std::system_error&) {
            // No more threads to be had: those that started do the work.
        }
    }
    if (pool.empty())
        work();
    for (std::thread& thread : pool)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace master
