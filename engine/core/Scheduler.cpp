/*
 * Runs coroutines as tasks, from their start to their end. Start resumes a new routine at once up
 * to its first wait; afterwards RunFrameWaits and RunEndOfFrame resume those whose WaitRequest
 * holds. tasks_ finds a task by id and order_ keeps the order of starting, so the two must change
 * together. When a routine ends inside Run, Finish queues the routines that were awaiting it, and
 * they go on in the same call.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

using Kind = WaitRequest::Kind;

std::uint64_t Scheduler::Create(Routine::Handle handle, ObjectHandle owner, bool owned) {
    Task task;
    task.id = nextId_++;
    task.handle = handle;
    task.owner = owner;
    task.owned = owned;
    // Lets the awaiters, which get only a coroutine handle, find the task's record.
    task.handle.promise().task = task.id;
    const std::uint64_t id = task.id;
    tasks_.emplace(id, std::move(task));
    order_.push_back(id);
    return id;
}

// The routine may already have ended when this returns; the id then matches no task.
Coroutine Scheduler::Start(Routine routine, Component* owner) {
    const std::uint64_t id =
        Create(routine.Release(), owner ? owner->handle() : ObjectHandle{}, owner != nullptr);
    Run(id);
    return Coroutine{id};
}

ObjectHandle Scheduler::OwnerOf(std::uint64_t task, bool& owned) {
    auto it = tasks_.find(task);
    owned = it != tasks_.end() && it->second.owned;
    return it == tasks_.end() ? ObjectHandle{} : it->second.owner;
}

bool Routine::promise_type::ChildAwaiter::await_suspend(Handle parent) {
    bool owned = false;
    const ObjectHandle owner = Scheduler::OwnerOf(parent.promise().task, owned);
    const std::uint64_t id = Scheduler::Create(child, owner, owned);
    // The child runs while the parent is still marked running, so Finish does not queue the
    // parent. If the child ends here, returning false lets the parent go on without losing a
    // frame.
    Scheduler::Run(id);
    if (!Scheduler::IsRunning(Coroutine{id})) return false; // ended at once: go straight on
    parent.promise().wait = WaitRequest(Kind::Task);
    parent.promise().wait.task = id;
    return true;
}

bool Routine::promise_type::TaskAwaiter::await_suspend(Handle parent) {
    // A routine awaiting itself would never wake, so that counts as nothing to wait for.
    if (!Scheduler::IsRunning(target) || target.id == parent.promise().task) return false;
    parent.promise().wait = WaitRequest(Kind::Task);
    parent.promise().wait.task = target.id;
    return true;
}

void Scheduler::Run(std::uint64_t first) {
    if (static_cast<int>(readyQueues_.size()) <= runDepth_) readyQueues_.emplace_back();
    // Each nesting level has its own queue, because a resumed routine may start another and enter
    // Run again. This reference must stay valid when the nested call adds a queue.
    std::vector<std::uint64_t>& ready = readyQueues_[runDepth_++];
    struct Leave {
        ~Leave() { --runDepth_; }
    } leave;
    ready.clear();
    ready.push_back(first);
    // Goes by index because Finish appends to the queue during the loop.
    for (std::size_t next = 0; next < ready.size(); ++next) {
        const std::uint64_t id = ready[next];
        auto it = tasks_.find(id);
        if (it == tasks_.end()) continue;
        Task& task = it->second;
        if (task.running) continue;
        if (task.owned && !Object::Resolve(task.owner)) {
            Destroy(id);
            continue;
        }
        task.running = true;
        // Back to Ready, so an awaitable that sets no request of its own is resumed in the next
        // frame pass.
        task.handle.promise().wait = WaitRequest();
        task.handle.resume();
        // The map may have grown while the routine ran: look the task up again.
        Task& after = tasks_.at(id);
        // Must come before Finish: Destroy only marks a running task for stopping.
        after.running = false;
        after.suspendedFrame = Time::frameCount();
        auto& promise = after.handle.promise();
        if (promise.error) {
            try {
                std::rethrow_exception(promise.error);
            } catch (const std::exception& e) {
                Log::Error("routine ended by an exception: {}", e.what());
            } catch (...) {
                Log::Error("routine ended by an unknown exception");
            }
            Finish(id, ready);
        } else if (after.handle.done() || after.stopRequested) {
            Finish(id, ready);
        }
    }
}

void Scheduler::Finish(std::uint64_t id, std::vector<std::uint64_t>& ready) {
    Destroy(id);
    for (std::uint64_t other : order_) {
        auto it = tasks_.find(other);
        // A running task is further up the call stack and must not be resumed again.
        if (it == tasks_.end() || it->second.running) continue;
        const WaitRequest& wait = it->second.handle.promise().wait;
        if (wait.kind == Kind::Task && wait.task == id) ready.push_back(other);
    }
}

void Scheduler::Destroy(std::uint64_t id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) return;
    // The frame of a routine that is executing cannot be destroyed, so Run does it once the
    // routine suspends.
    if (it->second.running) {
        it->second.stopRequested = true;
        return;
    }
    Routine::Handle handle = it->second.handle;
    // The record goes first, because destroying the frame runs destructors that may call back into
    // the scheduler.
    tasks_.erase(it);
    order_.erase(std::find(order_.begin(), order_.end(), id));
    handle.destroy();
}

void Scheduler::Stop(Coroutine coroutine) {
    Destroy(coroutine.id);
}

void Scheduler::StopAllOwnedBy(const Component& owner) {
    const ObjectHandle h = owner.handle();
    // A reused buffer, taken while stopping: ending a routine runs its destructors, which may stop
    // other routines in turn.
    std::vector<std::uint64_t> doomed;
    doomed.swap(doomedBuffer_);
    for (std::uint64_t id : order_) {
        const Task& t = tasks_.at(id);
        if (t.owned && t.owner == h) doomed.push_back(id);
    }
    // Ids are gathered first since Destroy changes order_; one that has gone meanwhile is ignored.
    for (std::uint64_t id : doomed)
        Destroy(id);
    doomed.clear();
    doomedBuffer_.swap(doomed);
}

bool Scheduler::IsRunning(Coroutine coroutine) {
    auto it = tasks_.find(coroutine.id);
    // A routine asked to stop counts as ended even while its frame still exists.
    return it != tasks_.end() && !it->second.stopRequested;
}

std::size_t Scheduler::Count() {
    return tasks_.size();
}

bool Scheduler::IsReady(const Task& task, bool endOfFrame) {
    const WaitRequest& wait = task.handle.promise().wait;
    if (endOfFrame) return wait.kind == Kind::EndOfFrame;
    // A routine that suspended in frame 10 is ready in frame 11 at the earliest, even for a wait
    // of zero seconds.
    const bool laterFrame = Time::frameCount() > task.suspendedFrame;
    switch (wait.kind) {
    case Kind::Ready:
        return true;
    case Kind::NextFrame:
        return laterFrame;
    case Kind::GameTime:
        // The small slack absorbs rounding: a clock short of `until` by 1e-10 still counts as
        // there.
        return laterFrame && Time::timeAsDouble() + 1e-9 >= wait.until;
    case Kind::RealTime:
        return laterFrame && Time::unscaledTimeAsDouble() + 1e-9 >= wait.until;
    case Kind::Predicate:
        return laterFrame && (!wait.predicate || wait.predicate());
    case Kind::EndOfFrame:
    case Kind::Task:
        // EndOfFrame has its own pass, and Finish wakes the routines that wait for a task.
        return false;
    }
    return false;
}

void Scheduler::RunWhere(bool endOfFrame) {
    // Routines started during this pass wait for the next one.
    snapshot_.assign(order_.begin(), order_.end());
    // An earlier routine in the pass may have ended or stopped this one, hence the fresh lookup.
    // The snapshot is shared, so a routine must not start a pass itself.
    for (std::uint64_t id : snapshot_) {
        auto it = tasks_.find(id);
        if (it == tasks_.end() || it->second.running) continue;
        if (it->second.owned && !Object::Resolve(it->second.owner)) {
            Destroy(id);
            continue;
        }
        if (IsReady(it->second, endOfFrame)) Run(id);
    }
}

void Scheduler::RunFrameWaits() {
    RunWhere(false);
}
void Scheduler::RunEndOfFrame() {
    RunWhere(true);
}

void Scheduler::Clear() {
    // Destroys frames without regard to `running`, so it must not be called from inside a routine.
    // Ids go on counting, so an old Coroutine does not match a later task.
    for (auto& [id, task] : tasks_)
        task.handle.destroy();
    tasks_.clear();
    order_.clear();
}

} // namespace engine
