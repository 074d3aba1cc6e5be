/*
 * Drives coroutines across frames. Start takes over a routine's frame and runs it to its first
 * wait; each co_await of a wait records in the shared RoutineState what to wait for, and
 * ResumeFrame or ResumeEndOfFrame later resumes the innermost frame once that is met. Nested
 * routines share the root's state and hand control up and down directly, without the scheduler.
 * Finish destroys the root frame, and Compact later drops the finished entry.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace engine {

using detail::RoutineState;
using detail::Wait;

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Returning a handle resumes that coroutine at once, so the parent continues in the same frame.
// The finished child stays suspended here until the parent's ChildAwaiter has read its error and
// destroys it. The no-op handle instead returns control to Resume, which finishes the routine.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A routine stopped from inside does not hand back to its parent: the whole routine ends.
    if (p.parent && !(p.state && p.state->stopRequested)) {
        if (p.state) p.state->current = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // A nested routine hands what it threw to the routine awaiting it, which may catch it.
    if (parent) {
        // ChildAwaiter::await_resume rethrows this once the parent continues.
        error = std::current_exception();
        return;
    }
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError("Routine stopped by an exception: {}", e.what());
    } catch (...) {
        Debug::LogError("Routine stopped by an exception");
    }
    if (state) state->stopRequested = true;
}

namespace {
// Records the wait while the co_await expression is being evaluated, just before the coroutine
// suspends; WaitAwaiter itself then only suspends.
Routine::promise_type::WaitAwaiter Park(Routine::promise_type* p, Wait wait, double until = 0,
                                        std::function<bool()> pred = {}) {
    if (p->state) p->state->scheduler->Suspend(*p->state, wait, until, std::move(pred));
    return {p};
}
} // namespace

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return Park(this, Wait::NextFrame);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
    return Park(this, Wait::EndOfFrame);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    // The deadline is absolute: awaiting 0.5 seconds at time 10 becomes ready in the first later
    // frame whose time is at least 10.5.
    return Park(this, Wait::ScaledUntil, Engine::Current().time().time + w.seconds);
}
Routine::promise_type::WaitAwaiter
Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    return Park(this, Wait::RealUntil, Engine::Current().clock().RealSeconds() + w.seconds);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    return Park(this, Wait::Until, 0, std::move(w.predicate));
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    return Park(this, Wait::While, 0, std::move(w.predicate));
}

std::coroutine_handle<>
Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<> self) {
    promise_type& cp = child.promise();
    // Parent and state must be set before the child runs, as its own waits and its final suspend
    // use them. Wait::Child is matched by neither resume pass; the child's first wait replaces it.
    cp.parent = self;
    cp.state = promise->state;
    if (cp.state) {
        cp.state->current = child;
        cp.state->wait = Wait::Child;
    }
    return child;
}

bool RoutineHandle::running() const {
    // True while suspended in a wait as well, unlike the state's `running` flag, which is set only
    // while the code executes.
    return state_ && !state_->done;
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

// Runs the routine up to its first wait before returning, so a routine that never waits is already
// finished when the caller gets the handle. An inactive owner gets an empty handle, and the
// unstarted frame is destroyed with the parameter.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    RoutineHandle handle;
    if (!routine.valid()) return handle;
    if (!owner.gameObject().activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '{}' is inactive!",
                        owner.gameObject().name());
        return handle;
    }
    auto s = std::make_shared<RoutineState>();
    s->root = routine.release();
    s->current = s->root;
    s->owner = Ref<Component>(&owner);
    s->scheduler = this;
    // Set before the first Resume, because the body's waits reach the scheduler through it.
    s->root.promise().state = s.get();
    states_.push_back(s);
    handle.state_ = s;
    Resume(*s);
    return handle;
}

void RoutineScheduler::Suspend(RoutineState& s, Wait wait, double until,
                               std::function<bool()> predicate) {
    s.wait = wait;
    s.until = until;
    s.predicate = std::move(predicate);
    s.suspendedFrame = engine_.time().frameCount;
}

void RoutineScheduler::Resume(RoutineState& s) {
    if (s.done) return;
    s.wait = Wait::None;
    // While this is set, Halt only requests a stop, since destroying a coroutine that is executing
    // is undefined behaviour. The request is honoured below, once control returns.
    s.running = true;
    s.current.resume();
    s.running = false;
    if (s.root.done() || s.stopRequested) Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
    if (s.done) return;
    // Set before the frame is destroyed, so a destructor in it that stops this routine again finds
    // nothing to do.
    s.done = true;
    s.predicate = nullptr;
    if (s.root) {
        // Destroying the root frame destroys every nested routine it is awaiting.
        s.root.destroy();
        s.root = {};
    }
}

void RoutineScheduler::Halt(RoutineState& s) {
    if (s.done) return;
    if (s.running)
        s.stopRequested = true;
    else
        Finish(s);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (handle.state_) Halt(*handle.state_);
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    for (auto& s : states_)
        if (s->owner.get() == &owner) Halt(*s);
}

void RoutineScheduler::StopAllOf(const SceneObject& object) {
    for (auto& s : states_) {
        Component* c = s->owner.get();
        // Routines whose owner no longer exists are stopped as well, whichever object they
        // belonged to.
        if (!c || &c->gameObject() == &object) Halt(*s);
    }
}

void RoutineScheduler::StopAll() {
    for (auto& s : states_)
        Halt(*s);
    Compact();
}

size_t RoutineScheduler::count() const {
    // Finished entries can linger until the next Compact, so the list's size would count too many.
    return static_cast<size_t>(
        std::count_if(states_.begin(), states_.end(), [](auto& s) { return !s->done; }));
}

void RoutineScheduler::ResumeFrame() {
    const uint64_t frame = engine_.time().frameCount;
    const double scaled = engine_.time().time;
    const double real = engine_.clock().RealSeconds();
    const size_t n = states_.size(); // routines started during this pass wait for the next frame
    // Indexed because a resumed routine may start another, and the growing vector would invalidate
    // iterators.
    for (size_t i = 0; i < n; ++i) {
        auto s = states_[i]; // keeps the state alive if the routine stops itself
        // A routine that suspended in frame 7 is first considered in frame 8, so even a wait of
        // zero seconds lasts until the next frame.
        if (s->done || s->running || s->suspendedFrame >= frame) continue;
        if (!s->owner) {
            Finish(*s);
            continue;
        }
        bool ready = false;
        switch (s->wait) {
            case Wait::NextFrame:
                ready = true;
                break;
            case Wait::ScaledUntil:
                ready = scaled >= s->until;
                break;
            case Wait::RealUntil:
                ready = real >= s->until;
                break;
            case Wait::Until:
                // An empty predicate never satisfies WaitUntil, while WaitWhile below ends with
                // one at the next pass.
                ready = s->predicate && s->predicate();
                break;
            case Wait::While:
                ready = !s->predicate || !s->predicate();
                break;
            case Wait::EndOfFrame:
            case Wait::Child:
            case Wait::None:
                break;
        }
        if (ready && !s->done) Resume(*s);
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    const size_t n = states_.size();
    for (size_t i = 0; i < n; ++i) {
        auto s = states_[i];
        // There is no frame check here, so a routine that began this wait during the update
        // resumes in the same frame. One that waits for the end of the frame again is not
        // revisited, as each index is passed once.
        if (s->done || s->running || s->wait != Wait::EndOfFrame) continue;
        if (!s->owner) {
            Finish(*s);
            continue;
        }
        Resume(*s);
    }
    Compact();
}

// Removes entries only; a RoutineHandle shares the state and can still report that its routine has
// ended.
void RoutineScheduler::Compact() {
    states_.erase(std::remove_if(states_.begin(), states_.end(), [](auto& s) { return s->done; }),
                  states_.end());
}

} // namespace engine
