#pragma once
// Routines: C++20 coroutines that wait across frames, started on a component and owned by its
// scene object. A routine stops when its object is destroyed or deactivated.
//
//   Routine Blink(Component& self) {
//       co_await WaitForSeconds{0.5f};     // scaled time
//       co_await NextFrame{};
//       co_await Other();                  // runs Other to its end first
//   }

#include "engine/core/Object.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Engine;
class RoutineScheduler;
class SceneObject;

struct NextFrame {};
struct EndOfFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

namespace detail {
struct RoutineState;
}

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> parent; // resumed when this one finishes, when nested
        // What a nested routine threw, rethrown in the routine awaiting it.
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct WaitAwaiter {
            promise_type* promise;
            bool await_ready() { return false; }
            void await_suspend(std::coroutine_handle<>) {}
            void await_resume() {}
        };
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(EndOfFrame);
        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(WaitWhile w);

        // co_await child: the child runs at once, this routine resumes when the child ends.
        // The awaiter owns the child's frame, so stopping this routine stops the child too.
        struct ChildAwaiter {
            std::coroutine_handle<promise_type> child;
            promise_type* promise;
            ChildAwaiter(std::coroutine_handle<promise_type> c, promise_type* p)
                : child(c), promise(p) {}
            ChildAwaiter(ChildAwaiter&& o) noexcept
                : child(std::exchange(o.child, {})), promise(o.promise) {}
            ChildAwaiter(const ChildAwaiter&) = delete;
            ~ChildAwaiter() {
                if (child) child.destroy();
            }
            bool await_ready() { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<> self);
            void await_resume() {
                if (child && child.promise().error) std::rethrow_exception(child.promise().error);
            }
        };
        ChildAwaiter await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle release() { return std::exchange(handle_, {}); }
    Handle handle_;
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    return ChildAwaiter(child.release(), this);
}

// Refers to one started routine; empty or finished handles stop nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool running() const;
    explicit operator bool() const { return running(); }

private:
    friend class RoutineScheduler;
    std::shared_ptr<detail::RoutineState> state_;
};

namespace detail {
enum class Wait { None, NextFrame, EndOfFrame, ScaledUntil, RealUntil, Until, While, Child };

struct RoutineState {
    Routine::Handle root;
    std::coroutine_handle<> current; // innermost suspended frame
    Ref<Component> owner;
    Wait wait = Wait::None;
    double until = 0;
    std::function<bool()> predicate;
    uint64_t suspendedFrame = 0;
    bool done = false;
    bool stopRequested = false;
    bool running = false;
    RoutineScheduler* scheduler = nullptr;
};
} // namespace detail

// Runs every started routine at its point of the frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAllOf(const Component& owner);
    void StopAllOf(const SceneObject& object);
    void StopAll();

    // Resumes routines waiting for the next frame, a timer or a predicate (the Update phase).
    void ResumeFrame();
    // Resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    size_t count() const;

    // Used by the awaitables.
    void Suspend(detail::RoutineState& s, detail::Wait wait, double until = 0,
                 std::function<bool()> predicate = {});

private:
    void Resume(detail::RoutineState& s);
    void Finish(detail::RoutineState& s);
    // Finishes at once, or when it next suspends if it is running now.
    void Halt(detail::RoutineState& s);
    void Compact();

    Engine& engine_;
    std::vector<std::shared_ptr<detail::RoutineState>> states_;
};

} // namespace engine
