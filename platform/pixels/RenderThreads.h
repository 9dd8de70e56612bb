#pragma once
#include <functional>

namespace native {

// The small pool of worker threads that rasterises a frame in bands. Workers start on first use and live until
// stop() (Lib::reset) or program exit. Jobs only draw already-recorded commands: nothing run on a worker may touch the
// display list, call listeners or change shared state other than its own pixels.
class RenderThreads {
public:
    // Threads a frame may use: set by setCount, else the QUILBO_RENDER_THREADS environment variable, else the
    // hardware's threads, at most 8. Always at least 1.
    static int count();
    // Fixes the thread count (1 = draw on the calling thread only); 0 returns to the automatic count. Stops the
    // current workers, so the next use starts the right number.
    static void setCount(int threads);
    // Runs job(0) .. job(tasks - 1), each once, spread over the workers and the calling thread, and returns when all
    // are done. The first exception a job throws is rethrown here, after the others have finished.
    static void run(int tasks, const std::function<void(int)>& job);
    // Joins the workers (they start again when next needed).
    static void stop();
};

}  // namespace native
