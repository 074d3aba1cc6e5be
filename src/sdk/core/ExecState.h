#pragma once
// How far a one-off piece of work has got.

namespace Orvane {

enum class ExecState : int { NotStarted = 0, Processing = 1, Succeed = 2, Failed = 3 };

struct ExecStates {
    // Work may (re)start when it never ran or when its last run failed.
    static constexpr bool CanStart(ExecState state) {
        return state == ExecState::NotStarted || state == ExecState::Failed;
    }
};

} // namespace Orvane
