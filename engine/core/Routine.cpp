/*
 * Runs coroutines as timed routines that the scheduler resumes once their wait is over. Start runs
 * a routine up to its first wait; a wait records its kind and time in the shared RoutineState, and
 * Tick checks it in later frames and calls Resume. Nested routines share the outermost one's state
 * and sit on its stack, so the innermost is the one resumed. Frames are destroyed only while their
 * code is not running: stopping a running routine just marks it, and Resume cleans up after it
 * suspends.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::WaitAwaiter::await_suspend(Handle h) noexcept {
    auto* s = h.promise().state;
    if (!s) return;
    s->wait = kind;
    s->remaining = seconds;
    // PredicateWait has already stored the predicate for Until and While by now, so only the other
    // kinds drop a leftover one.
    if (kind != WaitKind::Until && kind != WaitKind::While) s->predicate = nullptr;
    s->waitFrame = Time::frameCount;
}

Routine::WaitAwaiter Routine::promise_type::PredicateWait(WaitKind kind, std::function<bool()>&& predicate) {
    if (state) state->predicate = std::move(predicate);
    return {kind, 0};
}

Routine::ChildAwaiter::~ChildAwaiter() {
    // The awaiter owns the inner frame and lives in the outer one, so the inner frame goes when
    // the wait ends or when the outer frame is destroyed.
    if (child) child.destroy();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle h) noexcept {
    auto* s = h.promise().state;
    // Sharing the state lets a wait inside the inner routine suspend the whole chain.
    child.promise().state = s;
    if (s) s->stack.push_back(child);
    // Run the inner routine at once, as if its body were written here.
    return child;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto* s = h.promise().state;
    // An inner routine hands control straight back to its caller: a stack of root and child
    // becomes just root, which is resumed. The root itself marks the state finished and returns to
    // Resume.
    if (s && s->stack.size() > 1 && s->stack.back() == h) {
        s->stack.pop_back();
        return s->stack.back();
    }
    if (s) s->finished = true;
    return std::noop_coroutine();
}

// The error ends only the routine that threw it. An outer routine waiting on it carries on as if
// it had finished normally.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A timed routine stopped with an error: ") + e.what());
    } catch (...) {
        Log::Error("A timed routine stopped with an unknown error");
    }
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->stopped && !s->finished;
}

void detail::RoutineState::DestroyFrames() {
    // Destroying the root destroys the inner routines it is waiting on.
    if (root) root.destroy();
    root = {};
    stack.clear();
    predicate = nullptr;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    // Tells a Tick further up the call stack to end its loop, since its indices no longer fit the
    // list.
    ++clears_;
    // The list is emptied before frames are destroyed, so a destructor that calls back into the
    // scheduler does not disturb this loop.
    auto states = std::move(states_);
    states_.clear();
    for (auto& s : states) {
        s->stopped = true;
        if (!s->running) s->DestroyFrames();
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner, std::shared_ptr<Lifetime> ownerLife) {
    if (!routine.Valid()) return {};
    auto s = std::make_shared<detail::RoutineState>();
    s->root = routine.Release();
    s->root.promise().state = s.get();
    s->stack.push_back(s->root);
    s->owner = owner;
    s->ownerLife = std::move(ownerLife);
    states_.push_back(s);
    // The routine may already finish here, in which case the returned handle is not running.
    Resume(s);
    return RoutineHandle(s);
}

void RoutineScheduler::Resume(const std::shared_ptr<detail::RoutineState>& s) {
    if (s->stack.empty()) return;
    s->running = true;
    s->wait = Routine::WaitKind::None;
    s->stack.back().resume();
    s->running = false;
    if (s->root && s->root.done()) s->finished = true;
    if (s->finished || s->stopped) s->DestroyFrames();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto s = handle.State().lock();
    if (!s || s->stopped) return;
    s->stopped = true;
    // A routine stopping itself is still on the call stack; destroying its frame now would free
    // the code's own locals.
    if (!s->running) s->DestroyFrames();
}

void RoutineScheduler::StopAllOwnedBy(const void* owner) {
    for (auto& s : states_) {
        if (s->owner == owner && !s->stopped) {
            s->stopped = true;
            if (!s->running) s->DestroyFrames();
        }
    }
}

void RoutineScheduler::Tick(float deltaTime, float unscaledDeltaTime, int frame) {
    // The routines of the tick are those that were there when it began: routines started by
    // the ones it resumes wait for the next tick, and a Clear on the way ends it (everything
    // left of it is stopped). A state is held while its code runs (a predicate or a resume).
    const std::size_t count = states_.size();
    const std::uint64_t clears = clears_;
    for (std::size_t i = 0; i < count && clears == clears_; ++i) {
        detail::RoutineState* s = states_[i].get();
        if (s->stopped || s->finished) continue;
        if (s->ownerLife && !s->ownerLife->alive) {
            s->stopped = true;
            s->DestroyFrames();
            continue;
        }
        // A wait that began this frame is first checked next frame.
        if (s->waitFrame >= frame) continue;
        bool ready = false;
        switch (s->wait) {
            case Routine::WaitKind::Seconds:
                s->remaining -= deltaTime;
                // The small tolerance absorbs rounding from repeated subtraction. A 0.5 s wait
                // begun in frame 10 with steps of 0.25 is ready in frame 12.
                ready = s->remaining <= 1e-7;
                break;
            case Routine::WaitKind::Realtime:
                s->remaining -= unscaledDeltaTime;
                ready = s->remaining <= 1e-7;
                break;
            case Routine::WaitKind::Until:
            case Routine::WaitKind::While:
                if (s->predicate) {
                    const bool until = s->wait == Routine::WaitKind::Until;
                    const std::shared_ptr<detail::RoutineState> hold = states_[i];
                    // Until is ready on true, While on false. The extra reference keeps the state
                    // alive if the predicate clears the scheduler.
                    ready = s->predicate() == until;
                } else {
                    ready = true;
                }
                break;
            default:
                ready = true;
        }
        // The clear count must be tested first: after a Clear the state may be freed, and s must
        // not be read.
        if (ready && clears == clears_ && !s->stopped) {
            const std::shared_ptr<detail::RoutineState> hold = states_[i];
            Resume(hold);
        }
    }
    // Ended entries are removed only after the loop, so indices stay good while it runs. An entry
    // whose code is still running stays for a later tick.
    std::erase_if(states_, [](const std::shared_ptr<detail::RoutineState>& s) {
        if (s->stopped || s->finished) {
            if (!s->running) s->DestroyFrames();
            return !s->running;
        }
        return false;
    });
}

int RoutineScheduler::RunningCount() const {
    return static_cast<int>(std::count_if(states_.begin(), states_.end(), [](const auto& s) {
        return !s->stopped && !s->finished;
    }));
}

}  // namespace engine
