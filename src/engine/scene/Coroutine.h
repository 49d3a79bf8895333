// Timed sequences: C++20 coroutines that a behaviour owns and the engine resumes once a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/CoroutineLibrary.h"

namespace zx {

// What a suspended sequence waits for; one per running sequence, shared by the coroutines it awaits.
struct RoutineWait {
    enum class Kind { None, GameTime, RealTime, Frame, Until };
    Kind kind = Kind::None;
    double until = 0;
    int64_t suspendedFrame = 0;
    std::function<bool()> condition;
    coro::coroutine_handle<> resumePoint;
    bool finished = false;
};

class Co {
  public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle done) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineWait* wait = nullptr;
        coro::coroutine_handle<> continuation;
        Co get_return_object() { return Co(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Co() = default;
    explicit Co(Handle handle) : handle_(handle) {}
    Co(Co&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Co& operator=(Co&& other) noexcept;
    ~Co();

    // Awaiting a sequence runs it inside the awaiting one, sharing its wait.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> parent) noexcept {
        handle_.promise().wait = parent.promise().wait;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const noexcept {}

    Handle handle() const { return handle_; }

  private:
    Handle handle_;
};

// Awaitables. Each suspends for at least one frame.
struct WaitAwaiter {
    RoutineWait::Kind kind;
    double amount = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(coro::coroutine_handle<P> h) {
        Arm(*h.promise().wait, h);
    }
    void await_resume() const noexcept {}
    void Arm(RoutineWait& wait, coro::coroutine_handle<> h);
};

WaitAwaiter Wait(double gameSeconds);
WaitAwaiter WaitRealtime(double realSeconds);
WaitAwaiter NextFrame();
WaitAwaiter WaitUntil(std::function<bool()> condition);

using RoutineId = uint64_t;

// The sequences and repeating calls of one behaviour.
class RoutineRunner {
  public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    RoutineId Start(Co co);
    void Stop(RoutineId id);
    void StopAll();
    bool IsRunning(RoutineId id) const;
    size_t Count() const;
    // Nothing held at all, not even a stopped sequence waiting to be swept.
    bool Idle() const { return entries_.empty() && timed_.empty(); }

    void Invoke(std::string name, std::function<void()> action, double delay, double repeatRate);
    void CancelInvoke(const std::string& name);
    void CancelAllInvokes();
    bool IsInvoking(const std::string& name) const;

    // Resumes what is due; the engine calls it once a frame after Update.
    void Step();

  private:
    struct Entry {
        RoutineId id = 0;
        Co co;
        RoutineWait wait;
        bool running = false;
        bool stopped = false;
    };
    struct Timed {
        std::string name;
        std::function<void()> action;
        double at = 0;
        double repeatRate = -1;
        bool cancelled = false;
    };

    void Resume(Entry& entry);
    void Sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Timed>> timed_;
    int stepping_ = 0;
};

}  // namespace zx
