/*
 * Runs batches of numbered tasks over a process-wide pool of worker threads, with the calling
 * thread helping. run publishes the job under _mutex and increments the generation. Workers wake
 * on that change, claim indices from an atomic counter and decrement _busy, and run waits for
 * _busy to reach zero. _runMutex keeps run, stop and setCount from overlapping. stop joins the
 * workers and clears them, and run creates them again on its next multi-threaded batch.
 */
#include "platform/pixels/RenderThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace native {

namespace {

constexpr int MAX_AUTO_THREADS = 8;
constexpr int MAX_THREADS = 64;

int automaticCount() {
    if (const char* env = std::getenv("QUILBO_RENDER_THREADS")) {
        char* end = nullptr;
        long n = std::strtol(env, &end, 10);
        // Only a whole decimal number of at least 1 counts, capped at 64. For example "4" gives 4,
        // while "4x" or "0" fall through to the hardware count.
        if (end != env && *end == '\0' && n >= 1) return static_cast<int>(std::min<long>(n, MAX_THREADS));
    }
    int hardware = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may report 0, and the clamp turns that into 1.
    return std::clamp(hardware, 1, MAX_AUTO_THREADS);
}

// Workers wait for a new batch (a new generation), take task numbers from a shared counter until none are left, and
// report back. The calling thread takes tasks too.
class Pool {
public:
    ~Pool() { stop(); }

    int count() {
        std::lock_guard<std::mutex> lock(_runMutex);
        if (_fixed == 0) _fixed = automaticCount();
        return _fixed;
    }

    void setCount(int threads) {
        // stop takes _runMutex itself and the mutex is not recursive, so it runs before the lock
        // is taken here.
        stop();
        std::lock_guard<std::mutex> lock(_runMutex);
        _fixed = threads > 0 ? std::min(threads, MAX_THREADS) : automaticCount();
    }

    void run(int tasks, const std::function<void(int)>& job) {
        // count locks _runMutex too, so it is read before runLock is held.
        int threads = count();
        std::lock_guard<std::mutex> runLock(_runMutex);  // one batch at a time
        if (threads <= 1 || tasks <= 1) {
            for (int i = 0; i < tasks; ++i) job(i);
            return;
        }
        // A new worker starts from the current generation, so it cannot miss the batch announced below.
        while (static_cast<int>(_workers.size()) < threads - 1)
            _workers.emplace_back([this, seen = _generation] { work(seen); });
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _job = &job;
            _tasks = tasks;
            _next.store(0);
            // Counts only the workers. Each one decrements it once per generation, even if it
            // finds no task left.
            _busy = static_cast<int>(_workers.size());
            _error = nullptr;
            ++_generation;
        }
        _wake.notify_all();
        take(job, tasks);
        std::unique_lock<std::mutex> lock(_mutex);
        // Waiting until every worker has reported means none still holds the caller's job when run
        // returns.
        _done.wait(lock, [this] { return _busy == 0; });
        _job = nullptr;
        // std::exchange clears the stored error, so the next batch starts without it.
        if (_error) std::rethrow_exception(std::exchange(_error, nullptr));
    }

    void stop() {
        std::lock_guard<std::mutex> runLock(_runMutex);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        for (std::thread& t : _workers) t.join();
        _workers.clear();
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = false;
    }

private:
    void take(const std::function<void(int)>& job, int tasks) {
        try {
            // fetch_add hands out each index exactly once. A throwing job ends only this thread's
            // claiming, and the others go on taking the rest.
            for (int i; (i = _next.fetch_add(1)) < tasks;) job(i);
        } catch (...) {
            std::lock_guard<std::mutex> lock(_mutex);
            if (!_error) _error = std::current_exception();
        }
    }

    void work(unsigned seen) {
        for (;;) {
            std::unique_lock<std::mutex> lock(_mutex);
            // Comparing with seen, rather than waiting for a notify, means a generation announced
            // before this wait is not missed.
            _wake.wait(lock, [&] { return _stopping || _generation != seen; });
            if (_stopping) return;
            seen = _generation;
            // Copies the job and task count while still locked, because run rewrites them for the
            // next batch.
            const std::function<void(int)>* job = _job;
            int tasks = _tasks;
            lock.unlock();
            take(*job, tasks);
            lock.lock();
            // Only run waits on _done, so one notify is enough.
            if (--_busy == 0) _done.notify_one();
        }
    }

    std::mutex _runMutex;  // serialises run, stop and setCount
    int _fixed = 0;        // the thread count, 0 until first asked
    std::vector<std::thread> _workers;

    std::mutex _mutex;  // guards everything below but _next
    std::condition_variable _wake, _done;
    unsigned _generation = 0;
    bool _stopping = false;
    const std::function<void(int)>* _job = nullptr;
    int _tasks = 0;
    int _busy = 0;
    // Kept atomic outside the mutex so that claiming a task takes no lock.
    std::atomic<int> _next{0};
    std::exception_ptr _error;
};

Pool& pool() {
    // Created on first use and destroyed at exit, when the destructor joins the workers.
    static Pool p;
    return p;
}

}  // namespace

int RenderThreads::count() { return pool().count(); }

void RenderThreads::setCount(int threads) { pool().setCount(threads); }

void RenderThreads::run(int tasks, const std::function<void(int)>& job) { pool().run(tasks, job); }

void RenderThreads::stop() { pool().stop(); }

}  // namespace native
