#pragma once
#include <cstdint>
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
// GCC 12 destroys a lambda temporary written inside a co_await expression twice, which releases
// what the lambda captured by value a second time (a shared pointer's count drops to zero while
// the routine still holds it). A predicate whose captures need destroying must therefore be
// named before the wait: `auto ready = [item] {...}; co_await WaitUntil{ready};` (or the
// WaitUntil itself, awaited with std::move). Predicates that capture only `this`, references
// or plain values are safe inline.
struct WaitUntil {
    template <class F>
    explicit WaitUntil(F&& f) : predicate(std::forward<F>(f)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    template <class F>
    explicit WaitWhile(F&& f) : predicate(std::forward<F>(f)) {}
    std::function<bool()> predicate;
};

namespace detail {
struct RoutineState;
}

// A timed routine: a coroutine that waits with co_await and is owned by a Behaviour.
// Member functions make good routines; a lambda routine must not capture by reference anything
// that dies before the routine ends.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle_); }

    enum class WaitKind { None, Seconds, Realtime, Frame, Until, While };

    struct WaitAwaiter {
        WaitKind kind;
        double seconds = 0;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    struct ChildAwaiter {
        Handle child;
        ~ChildAwaiter();
        ChildAwaiter(Handle c) : child(c) {}
        ChildAwaiter(const ChildAwaiter&) = delete;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        WaitAwaiter await_transform(WaitForSeconds w) { return {WaitKind::Seconds, w.seconds}; }
        WaitAwaiter await_transform(WaitForSecondsRealtime w) { return {WaitKind::Realtime, w.seconds}; }
        WaitAwaiter await_transform(NextFrame) { return {WaitKind::Frame, 0}; }
        WaitAwaiter await_transform(WaitUntil&& w) { return PredicateWait(WaitKind::Until, std::move(w.predicate)); }
        WaitAwaiter await_transform(WaitWhile&& w) { return PredicateWait(WaitKind::While, std::move(w.predicate)); }
        // The predicate goes straight to the routine's state, so the awaiter holds nothing that
        // needs destroying (see WaitUntil).
        WaitAwaiter PredicateWait(WaitKind kind, std::function<bool()>&& predicate);
        ChildAwaiter await_transform(Routine&& r) { return ChildAwaiter(r.Release()); }
    };

private:
    Handle handle_{};
};

// Refers to a started routine; empty once it ends or is stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    const std::weak_ptr<detail::RoutineState>& State() const { return state_; }

private:
    std::weak_ptr<detail::RoutineState> state_;
};

namespace detail {
struct RoutineState {
    Routine::Handle root{};
    std::vector<Routine::Handle> stack;  // root first, innermost routine last
    Routine::WaitKind wait = Routine::WaitKind::None;
    double remaining = 0;
    std::function<bool()> predicate;
    int waitFrame = 0;
    std::shared_ptr<Lifetime> ownerLife;
    const void* owner = nullptr;
    bool stopped = false;
    bool running = false;
    bool finished = false;
    void DestroyFrames();
};
}  // namespace detail

// Runs every routine of one world; the World ticks it after Update.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Routine routine, const void* owner, std::shared_ptr<Lifetime> ownerLife);
    void Stop(const RoutineHandle& handle);
    void StopAllOwnedBy(const void* owner);
    void Tick(float deltaTime, float unscaledDeltaTime, int frame);
    int RunningCount() const;
    void Clear();

private:
    void Resume(const std::shared_ptr<detail::RoutineState>& s);
    std::vector<std::shared_ptr<detail::RoutineState>> states_;
    std::uint64_t clears_ = 0;  // how many times Clear ran (a tick stops when it does)
};

}  // namespace engine
