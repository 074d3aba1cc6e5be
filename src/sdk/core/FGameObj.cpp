/*
 * Turns engine callbacks into stop, continue and frame events, raised only by the component that
 * InstanceRef holds. Pause and focus both lead to StopCheck and ContinueCheck, where gameStop_
 * lets a change through once. On a stop the subscribers run before the terminal services. On a
 * continue the pioneer services run first, so the main thread id is renewed before any subscriber
 * runs.
 */
#include "sdk/core/FGameObj.h"

#include "engine/core/Log.h"
#include "sdk/core/FDataPool.h"
#include "sdk/core/FThreadService.h"
#include "sdk/core/FTime.h"

#include <vector>

namespace Orvane {

namespace {

engine::Ref<FGameObj>& InstanceRef() {
    static engine::Ref<FGameObj> ref;
    return ref;
}

void ReportHandlerError(const std::string& key, const std::string& what) {
    engine::Debug::LogError("[FGameObj] {} failed: {}", key, what);
}

std::vector<IPioneerService*> PioneerServices() {
    return {&FThreadService::Service()};
}

std::vector<ITerminalService*> TerminalServices() {
    return {&FDataPool::Instance()};
}

} // namespace

std::atomic<bool> FGameObj::applicationRunning_{false};

// Tries the known reference, then a component already on the scene object, and only then adds a
// new one. The reference is set at the end whichever way the component was found.
FGameObj& FGameObj::Instance() {
    if (FGameObj* known = InstanceRef().get()) return *known;
    engine::Engine& e = engine::Engine::Current();
    engine::SceneObject* object = e.Find("Orvane");
    if (!object) object = &e.CreateObject("Orvane");
    FGameObj* component = object->GetComponent<FGameObj>();
    if (!component) component = &object->AddComponent<FGameObj>();
    component->SetEnabled(true);
    e.DontDestroyOnLoad(*object);
    InstanceRef() = engine::Ref<FGameObj>(component);
    return *component;
}

bool FGameObj::HasInstance() {
    return InstanceRef().get() != nullptr;
}

// Allocated once and never freed, so handlers can subscribe before a component exists and stay
// subscribed after it is destroyed.
FEvent<>& FGameObj::OnGameStop() {
    static auto* event = new FEvent<>();
    return *event;
}

FEvent<>& FGameObj::OnGameContinue() {
    static auto* event = new FEvent<>();
    return *event;
}

FEvent<>& FGameObj::OnUpdate() {
    static auto* event = new FEvent<>();
    return *event;
}

void FGameObj::Reset() {
    InstanceRef().reset();
    OnGameStop().Clear();
    OnGameContinue().Clear();
    OnUpdate().Clear();
    applicationRunning_ = false;
}

void FGameObj::Awake() {
    // A second copy on any object gives way to the first.
    if (FGameObj* known = InstanceRef().get(); known && known != this) {
        // Leaves before touching the reference, the thread id or the clock, which belong to the
        // first copy.
        engine::Destroy(this);
        return;
    }
    InstanceRef() = engine::Ref<FGameObj>(this);
    // Fills in a missing id only, so one recorded earlier by FThreadService::Init stays.
    if (!FThreadService::MainThreadId()) FThreadService::SetMainThread(std::this_thread::get_id());
    applicationRunning_ = true;
    FTime::Sample();
}

void FGameObj::Update() {
    if (InstanceRef().get() != this) return;
    // Sampled before the handlers so that they, and worker threads, see this frame's time.
    FTime::Sample();
    OnUpdate().Invoke(ReportHandlerError);
}

void FGameObj::OnApplicationPause(bool paused) {
    if (paused)
        StopCheck();
    else
        ContinueCheck();
}

void FGameObj::OnApplicationFocus(bool focused) {
    if (focused)
        ContinueCheck();
    else
        StopCheck();
}

void FGameObj::OnApplicationQuit() {
    // Cleared before StopCheck so that stop handlers can tell a quit from a pause through
    // ApplicationRunning(). If the game is already stopped, no second stop event follows.
    applicationRunning_ = false;
    StopCheck();
}

void FGameObj::OnDestroy() {
    // A duplicate that gave way in Awake also ends here and must not clear the reference to the
    // surviving copy.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void FGameObj::StopCheck() {
    // When pause(true) is followed by focus(false), the first sets gameStop_ and the second
    // returns here.
    if (gameStop_ || InstanceRef().get() != this) return;
    // Set before the handlers run, so a handler that leads back here does not raise the event
    // again.
    gameStop_ = true;
    FTime::Sample();
    OnGameStop().Invoke(ReportHandlerError);
    for (ITerminalService* service : TerminalServices()) {
        try {
            service->OnPostStop();
        } catch (const std::exception& e) {
            ReportHandlerError("OnPostStop", e.what());
        } catch (...) {
            ReportHandlerError("OnPostStop", "unknown exception");
        }
    }
}

void FGameObj::ContinueCheck() {
    // Gaining focus without an earlier stop, as at launch, raises nothing.
    if (!gameStop_ || InstanceRef().get() != this) return;
    gameStop_ = false;
    FTime::Sample();
    for (IPioneerService* service : PioneerServices()) {
        try {
            service->OnPreContinue();
        } catch (const std::exception& e) {
            ReportHandlerError("OnPreContinue", e.what());
        }
    }
    OnGameContinue().Invoke(ReportHandlerError);
}

} // namespace Orvane
