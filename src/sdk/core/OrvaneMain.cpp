/*
 * Runs the start-up steps one after another in a coroutine and publishes the progress in one
 * atomic state. Init() hands Sequence() to the persistent object; Sequence() builds the registered
 * steps, awaits each one, then sets Succeed and raises the completion event. A guard object in the
 * coroutine sets Failed on every other way out. The table of step makers has its own mutex, and
 * steps must be registered before the sequence builds its list to take part in it.
 */
#include "sdk/core/OrvaneMain.h"

#include "engine/core/Log.h"
#include "sdk/config/FConfigInit.h"
#include "sdk/core/FGameObj.h"
#include "sdk/core/OrvaneAdvertisingId.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <memory>
#include <mutex>

namespace Orvane {

namespace {

std::atomic<ExecState> state{ExecState::NotStarted};

std::mutex& StepMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::map<std::string, OrvaneMain::StepFactory> DefaultSteps() {
    return {
        {"OrvaneAdvertisingId", [] { return std::make_unique<OrvaneAdvertisingId>(); }},
        {"FConfigInit", [] { return std::make_unique<FConfigInit>(); }},
    };
}

// Callers hold StepMutex() while they use the returned table.
std::map<std::string, OrvaneMain::StepFactory>& Steps() {
    static auto* steps = new std::map<std::string, OrvaneMain::StepFactory>(DefaultSteps());
    return *steps;
}

struct NamedStep {
    std::string name;
    std::shared_ptr<IFInit> step;
};

// One instance of every registered step, in order; a step whose instance cannot be made is
// skipped.
std::vector<NamedStep> BuildSteps() {
    // The makers are copied under the lock and called after it is released. A maker that itself
    // calls RegisterStep() would otherwise deadlock, since the mutex is not recursive.
    std::vector<std::pair<std::string, OrvaneMain::StepFactory>> makers;
    {
        std::lock_guard guard(StepMutex());
        // Walks the fixed order, not the map, whose own order is alphabetical. A name without a
        // maker is passed over silently.
        for (const auto& name : OrvaneMain::StepOrder())
            if (auto it = Steps().find(name); it != Steps().end()) makers.emplace_back(*it);
    }
    std::vector<NamedStep> steps;
    for (auto& [name, make] : makers) {
        std::unique_ptr<IFInit> step;
        // A maker that throws leaves the pointer null and is then treated like one that returned
        // null.
        try {
            step = make();
        } catch (...) {
        }
        if (step)
            steps.push_back({name, std::move(step)});
        else
            engine::Debug::LogError("Failed to created instance of type: " + name);
    }
    return steps;
}

// Marks the sequence failed unless it reached its end, and names the reason: a step that failed,
// or a stop of the routine from outside.
struct SequenceGuard {
    bool completed = false;
    std::string failedStep;
    // Baseline for the destructor: a higher count there means an exception is unwinding this
    // scope, while an equal count with no failed step means the coroutine was destroyed from
    // outside.
    const int exceptionsAtStart = std::uncaught_exceptions();
    SequenceGuard() = default;
    SequenceGuard(const SequenceGuard&) = delete;
    SequenceGuard& operator=(const SequenceGuard&) = delete;
    // Runs even when a suspended coroutine is destroyed, a case in which none of the catch blocks
    // in Sequence() is entered.
    ~SequenceGuard() {
        if (completed) return;
        state = ExecState::Failed;
        if (!failedStep.empty())
            engine::Debug::LogError("[OrvaneMain] Start-up step {} failed; the sequence ends",
                                    failedStep);
        else if (std::uncaught_exceptions() > exceptionsAtStart)
            engine::Debug::LogError("[OrvaneMain] The start-up sequence failed");
        else
            engine::Debug::LogError("Sequence stopped on request");
    }
};

engine::Routine Sequence() {
    SequenceGuard guard;
    state = ExecState::Processing;
    auto steps = BuildSteps();
    for (auto& [name, step] : steps) {
        bool failed = false;
        try {
            co_await step->Init();
        } catch (const std::exception& e) {
            failed = true;
            engine::Debug::LogError("[OrvaneMain] {}: {}", name, e.what());
        } catch (...) {
            failed = true;
        }
        if (failed) {
            // The guard reports this name and sets Failed as the coroutine returns. Steps that
            // already finished are not undone, and a later Init() builds and runs all of them
            // anew.
            guard.failedStep = name;
            co_return;
        }
    }
    // From here on the guard leaves the state alone. Succeed is set before the event is raised, so
    // listeners already see InitComplete() as true.
    guard.completed = true;
    state = ExecState::Succeed;
    OrvaneMain::OnInitComplete().Invoke([](const std::string& key, const std::string& what) {
        engine::Debug::LogError("[OrvaneMain] OnInitComplete {} failed: {}", key, what);
    });
}

} // namespace

void OrvaneMain::Init() {
    if (!ExecStates::CanStart(state.load())) return;
    // Set before the start, so that a sequence which finishes inside StartRoutine() has already
    // replaced it. If Processing is still there after a false return, the sequence never reached
    // an end.
    state = ExecState::Processing;
    try {
        FGameObj& root = FGameObj::Instance();
        if (!root.StartRoutine(Sequence())) {
            // Finished within the call, or could not start at all.
            if (state.load() == ExecState::Processing) state = ExecState::Failed;
        }
    } catch (const std::exception& e) {
        // Nothing runs the sequence: a later Init() starts it again.
        state = ExecState::Failed;
        engine::Debug::LogError("[OrvaneMain] The start-up sequence cannot start: {}", e.what());
    } catch (...) {
        state = ExecState::Failed;
        engine::Debug::LogError("[OrvaneMain] The start-up sequence cannot start");
    }
}

ExecState OrvaneMain::InitState() {
    return state.load();
}

FEvent<>& OrvaneMain::OnInitComplete() {
    static auto* event = new FEvent<>();
    return *event;
}

const std::vector<std::string>& OrvaneMain::StepOrder() {
    static const std::vector<std::string> order = {"OrvaneAdvertisingId", "OrvaneSDKInit",
                                                   "FConfigInit"};
    return order;
}

bool OrvaneMain::RegisterStep(const std::string& typeName, StepFactory factory) {
    const auto& order = StepOrder();
    // A name outside the order would never be looked up by BuildSteps(), so it is refused here.
    if (std::find(order.begin(), order.end(), typeName) == order.end()) return false;
    std::lock_guard guard(StepMutex());
    Steps()[typeName] = std::move(factory);
    return true;
}

void OrvaneMain::UnregisterStep(const std::string& typeName) {
    std::lock_guard guard(StepMutex());
    // An unknown name is ignored. A sequence already under way keeps the steps it has built.
    Steps().erase(typeName);
}

void OrvaneMain::Reset() {
    // A running sequence must end before this: its guard would otherwise put the state back to
    // Failed afterwards.
    state = ExecState::NotStarted;
    OnInitComplete().Clear();
    std::lock_guard guard(StepMutex());
    Steps() = DefaultSteps();
}

} // namespace Orvane
