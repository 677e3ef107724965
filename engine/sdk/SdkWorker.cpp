/*
 * Runs posted jobs on one background thread, ordered by a clock that moves only through Advance or
 * Clear. Post stamps a job with its due time and starts the thread if needed; Loop sleeps on wake_
 * until the top job is due and allowed to run. One mutex guards the queue, clock and flags and is
 * released while a job runs, so jobs may post again. Advance and Clear wait on idle_, which Loop
 * signals before it sleeps.
 */
#include "engine/sdk/SdkWorker.h"

#include "engine/core/Log.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace engine::sdk {
namespace {

struct Job {
    double due;
    unsigned long long order;
    std::function<void()> run;
};
// std::priority_queue keeps its greatest element on top, so the comparison is reversed to bring up
// the earliest job. Jobs (due 0.2, order 0), (0.2, order 1) and (0.1, order 2) run as orders 2, 0,
// 1.
struct LaterFirst {
    bool operator()(const Job& a, const Job& b) const {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};

class Worker {
public:
    ~Worker() { Stop(); }

    // A negative or NaN delay counts as 0. At clock 5.0 a delay of 0.25 makes the job due at 5.25.
    void Post(std::function<void()> job, double delaySeconds) {
        std::lock_guard lock(mutex_);
        StartLocked();
        queue_.push({now_ + (delaySeconds > 0.0 ? delaySeconds : 0.0), nextOrder_++, std::move(job)});
        wake_.notify_all();
    }

    // In lockstep, open_ is set only for the length of the wait. A job posted meanwhile with no
    // delay is due at the same clock value, so it also runs before this returns. Without a thread
    // there is nothing to wait for.
    void Advance(double now) {
        std::unique_lock lock(mutex_);
        now_ = now;
        if (mode_ == SdkWorker::Mode::FreeRunning || !thread_.joinable()) {
            wake_.notify_all();
            return;
        }
        open_ = true;
        wake_.notify_all();
        idle_.wait(lock, [&] { return !busy_ && !HasDueLocked(); });
        open_ = false;
    }

    // Waits for the running job, so a job must not call this itself.
    void Clear() {
        std::unique_lock lock(mutex_);
        // The running job may still post, and nothing new may start meanwhile: the queue is
        // emptied again once it has finished.
        clearing_ = true;
        queue_ = {};
        idle_.wait(lock, [&] { return !busy_; });
        queue_ = {};
        clearing_ = false;
        now_ = 0.0;
        wake_.notify_all();
    }

    void Stop() {
        std::thread thread;
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) return;
            stop_ = true;
            queue_ = {};
            wake_.notify_all();
            // The thread is joined outside the lock because Loop must take the mutex again to see
            // stop_ and leave.
            thread = std::move(thread_);
        }
        thread.join();
        std::lock_guard lock(mutex_);
        stop_ = false;
    }

    void SetMode(SdkWorker::Mode mode) {
        std::lock_guard lock(mutex_);
        mode_ = mode;
        wake_.notify_all();
    }
    SdkWorker::Mode mode() {
        std::lock_guard lock(mutex_);
        return mode_;
    }
    double Now() {
        std::lock_guard lock(mutex_);
        return now_;
    }
    int Pending() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(queue_.size()) + (busy_ ? 1 : 0);
    }
    bool OnWorker() {
        std::lock_guard lock(mutex_);
        return std::this_thread::get_id() == workerId_;
    }

private:
    // Needs mutex_ held: the new thread blocks on it in Loop, so workerId_ is set before a job can
    // run.
    void StartLocked() {
        if (thread_.joinable()) return;
        thread_ = std::thread([this] { Loop(); });
        workerId_ = thread_.get_id();
    }
    bool HasDueLocked() const { return !queue_.empty() && queue_.top().due <= now_; }
    bool MayRunLocked() const { return !clearing_ && (open_ || mode_ == SdkWorker::Mode::FreeRunning); }

    void Loop() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            if (!MayRunLocked() || !HasDueLocked()) {
                idle_.notify_all();
                // There is no timed wait: each change that could make a job runnable must notify
                // wake_, and the conditions are checked again after waking.
                wake_.wait(lock);
                continue;
            }
            Job job = queue_.top();
            queue_.pop();
            busy_ = true;
            lock.unlock();
            try {
                job.run();
            } catch (const std::exception& e) {
                Log::Error("SDK worker: a job failed: {}", e.what());
            } catch (...) {
                Log::Error("SDK worker: a job failed");
            }
            lock.lock();
            busy_ = false;
        }
        idle_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::priority_queue<Job, std::vector<Job>, LaterFirst> queue_;
    std::thread thread_;
    std::thread::id workerId_;
    SdkWorker::Mode mode_ = SdkWorker::Mode::Lockstep;
    double now_ = 0.0;
    unsigned long long nextOrder_ = 0;
    bool open_ = false;
    bool busy_ = false;
    bool clearing_ = false;
    bool stop_ = false;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

} // namespace

void SdkWorker::SetMode(Mode mode) {
    TheWorker().SetMode(mode);
}
SdkWorker::Mode SdkWorker::mode() {
    return TheWorker().mode();
}
void SdkWorker::Post(std::function<void()> job, double delaySeconds) {
    TheWorker().Post(std::move(job), delaySeconds);
}
void SdkWorker::Advance(double now) {
    TheWorker().Advance(now);
}
double SdkWorker::Now() {
    return TheWorker().Now();
}
bool SdkWorker::isOnWorkerThread() {
    return TheWorker().OnWorker();
}
int SdkWorker::pendingCount() {
    return TheWorker().Pending();
}
void SdkWorker::Clear() {
    TheWorker().Clear();
}
void SdkWorker::Stop() {
    TheWorker().Stop();
}

} // namespace engine::sdk
