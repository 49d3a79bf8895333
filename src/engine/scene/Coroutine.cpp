/*
 * Runs a behaviour's timed sequences and delayed calls. Start ties a coroutine to the wait record
 * of its entry and runs it to its first wait; there Arm writes what it waits for and where to
 * resume, and Step resumes it once IsDue agrees. Awaited coroutines share the outermost one's
 * record, so its resume point is the innermost one suspended. While stepping_ is above zero,
 * stopping only marks entries, and Sweep frees them later.
 */
#include "engine/scene/Coroutine.h"

#include <algorithm>

#include "engine/scene/Time.h"

namespace zx {
namespace {

RoutineId NextRoutineId() {
    static RoutineId next = 0;
    return ++next;
}

bool IsDue(const RoutineWait& wait) {
    // Even a wait of zero seconds lasts a frame: armed in frame 10, it is first due in frame 11.
    if (Time::frameCount <= wait.suspendedFrame) {
        return false;
    }
    switch (wait.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::Frame:
            return true;
        case RoutineWait::Kind::GameTime:
            return Time::time >= wait.until;
        case RoutineWait::Kind::RealTime:
            return Time::realtimeSinceStartup >= wait.until;
        case RoutineWait::Kind::Until:
            return wait.condition && wait.condition();
    }
    return true;
}

}  // namespace

// An awaited coroutine hands control straight back to the one awaiting it. The outermost has no
// continuation, so it marks the shared wait finished, and the no-op handle returns control to
// Resume.
coro::coroutine_handle<> Co::FinalAwaiter::await_suspend(Handle done) noexcept {
    promise_type& promise = done.promise();
    if (promise.continuation) {
        return promise.continuation;
    }
    promise.wait->finished = true;
    return coro::noop_coroutine();
}

Co& Co::operator=(Co&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Co::~Co() {
    if (handle_) {
        handle_.destroy();
    }
}

// Turns the amount into a deadline on the chosen clock: Wait(2) at game time 5 is due from 7.
void WaitAwaiter::Arm(RoutineWait& wait, coro::coroutine_handle<> h) {
    wait.kind = kind;
    wait.suspendedFrame = Time::frameCount;
    wait.resumePoint = h;
    wait.condition = std::move(condition);
    if (kind == RoutineWait::Kind::GameTime) {
        wait.until = Time::time + amount;
    } else if (kind == RoutineWait::Kind::RealTime) {
        wait.until = Time::realtimeSinceStartup + amount;
    }
}

WaitAwaiter Wait(double gameSeconds) {
    return {RoutineWait::Kind::GameTime, gameSeconds, {}};
}
WaitAwaiter WaitRealtime(double realSeconds) {
    return {RoutineWait::Kind::RealTime, realSeconds, {}};
}
WaitAwaiter NextFrame() {
    return {RoutineWait::Kind::Frame, 0, {}};
}
WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {RoutineWait::Kind::Until, 0, std::move(condition)};
}

RoutineRunner::~RoutineRunner() {
    // Frames are destroyed newest first so an awaited sequence never outlives the one awaiting it.
    while (!entries_.empty()) {
        entries_.pop_back();
    }
}

RoutineId RoutineRunner::Start(Co co) {
    if (!co.handle()) {
        return 0;
    }
    auto entry = std::make_unique<Entry>();
    entry->id = NextRoutineId();
    entry->co = std::move(co);
    entry->co.handle().promise().wait = &entry->wait;
    entry->wait.resumePoint = entry->co.handle();
    entry->wait.suspendedFrame = Time::frameCount - 1;
    // The entry is on the heap, so this reference and the promise's wait pointer hold even if the
    // sequence starts others and entries_ grows.
    Entry& started = *entry;
    RoutineId id = entry->id;
    entries_.push_back(std::move(entry));
    Resume(started);
    if (stepping_ == 0) {
        Sweep();
    }
    return id;
}

void RoutineRunner::Resume(Entry& entry) {
    entry.running = true;
    ++stepping_;
    coro::coroutine_handle<> point = entry.wait.resumePoint;
    // Cleared before resuming, since the coroutine arms its next wait during the call.
    entry.wait.kind = RoutineWait::Kind::None;
    entry.wait.condition = nullptr;
    point.resume();
    --stepping_;
    entry.running = false;
    if (entry.wait.finished) {
        entry.stopped = true;
    }
}

void RoutineRunner::Stop(RoutineId id) {
    for (auto& entry : entries_) {
        if (entry->id == id) {
            entry->stopped = true;
        }
    }
    if (stepping_ == 0) {
        Sweep();
    }
}

void RoutineRunner::StopAll() {
    for (auto& entry : entries_) {
        entry->stopped = true;
    }
    if (stepping_ == 0) {
        Sweep();
    }
}

bool RoutineRunner::IsRunning(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const auto& e) { return e->id == id && !e->stopped; });
}

size_t RoutineRunner::Count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; });
}

void RoutineRunner::Sweep() {
    // A running entry stays, as erasing it would destroy the coroutine frame being executed.
    std::erase_if(entries_, [](const auto& e) { return e->stopped && !e->running; });
    std::erase_if(timed_, [](const auto& t) { return t->cancelled; });
}

// A rate of zero or less makes a single call, and a negative delay counts as zero.
void RoutineRunner::Invoke(std::string name, std::function<void()> action, double delay, double repeatRate) {
    auto timed = std::make_unique<Timed>();
    timed->name = std::move(name);
    timed->action = std::move(action);
    timed->at = Time::time + std::max(0.0, delay);
    timed->repeatRate = repeatRate;
    timed_.push_back(std::move(timed));
}

void RoutineRunner::CancelInvoke(const std::string& name) {
    for (auto& t : timed_) {
        if (t->name == name) {
            t->cancelled = true;
        }
    }
}

void RoutineRunner::CancelAllInvokes() {
    for (auto& t : timed_) {
        t->cancelled = true;
    }
}

bool RoutineRunner::IsInvoking(const std::string& name) const {
    return std::any_of(timed_.begin(), timed_.end(),
                       [&](const auto& t) { return t->name == name && !t->cancelled; });
}

void RoutineRunner::Step() {
    ++stepping_;
    // By index, as a resumed sequence may start another and grow the list; the new one has had its
    // first run and is not due this frame.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        if (!entry.stopped && !entry.running && IsDue(entry.wait)) {
            Resume(entry);
        }
    }
    for (size_t i = 0; i < timed_.size(); ++i) {
        Timed& t = *timed_[i];
        if (t.cancelled || Time::time < t.at) {
            continue;
        }
        if (t.repeatRate > 0) {
            // Moved on from the planned time, not the current one, so repeats do not drift. With a
            // rate of 0.5, a call planned for 1.0 but reached at 2.2 is next planned for 1.5, so
            // it runs again in the next Step.
            t.at += t.repeatRate;
        } else {
            // Marked before the action runs, so the action may Invoke the same name and IsInvoking
            // reports the new call alone.
            t.cancelled = true;
        }
        auto action = t.action;
        action();
    }
    --stepping_;
    if (stepping_ == 0) {
        Sweep();
    }
}

}  // namespace zx
