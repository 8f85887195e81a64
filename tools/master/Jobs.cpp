// A queue of numbered jobs worked off by a few threads.
#include "Master.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace master {

void RunJobs(std::size_t count, int threads, const std::function<void(std::size_t)>& job,
             const std::function<void(std::size_t)>& done, const std::function<bool(std::size_t)>& contended)
{
    std::mutex mutex; // guards everything below and the calls of done
    std::vector<std::size_t> queues[2]; // other jobs, contended jobs; each in index order
    std::size_t heads[2] = {0, 0};
    for (std::size_t i = 0; i < count; ++i)
        queues[contended && contended(i) ? 1 : 0].push_back(i);
    int contendedRunning = 0;
    std::size_t limit = count; // jobs from here on do not start: this one has failed
    std::exception_ptr failure;

    auto left = [&](int q) { return heads[q] < queues[q].size() && queues[q][heads[q]] < limit; };
    auto take = [&](std::size_t& i, int& q) {
        if (left(1) && (contendedRunning == 0 || !left(0)))
            q = 1;
        else if (left(0))
            q = 0;
        else
            return false;
        i = queues[q][heads[q]++];
        contendedRunning += q;
        return true;
    };
    auto work = [&] {
        const FontCache fonts;
        std::unique_lock<std::mutex> lock(mutex);
        std::size_t i = 0;
        int q = 0;
        while (take(i, q)) {
            lock.unlock();
            std::exception_ptr error;
            try {
                job(i);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            contendedRunning -= q;
            if (!error && done) {
                try {
                    done(i);
                } catch (...) {
                    error = std::current_exception();
                }
            }
            // Jobs below a failed one still run, so the failure that stays is
            // that of the lowest index, the one a single thread going through
            // the jobs in order would have stopped at.
            if (error && i < limit) {
                limit = i;
                failure = error;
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
