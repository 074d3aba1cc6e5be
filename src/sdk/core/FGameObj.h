#pragma once
// The SDK's persistent scene object "Orvane": it turns the engine's frames, pause, focus and quit
// into the SDK's frame, stop and continue events.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "sdk/core/FEvent.h"

#include <atomic>
#include <functional>
#include <string>

namespace Orvane {

class FGameObj : public engine::Component {
public:
    // The component on the scene object "Orvane" of the current engine, made (and kept across
    // scene loads) when there is none.
    static FGameObj& Instance();
    static bool HasInstance();

    // The component of type T on the persistent object, added when absent.
    template <class T>
    T& AddIfNotExist() {
        if (T* found = GetComponent<T>()) return *found;
        return gameObject().AddComponent<T>();
    }

    static bool ApplicationRunning() { return applicationRunning_.load(); }
    bool gameStop() const { return gameStop_; }

    static FEvent<>& OnGameStop();
    static FEvent<>& OnGameContinue();
    static FEvent<>& OnUpdate();
    static void SubscribeUpdate(const std::string& key, std::function<void()> handler) {
        OnUpdate().Add(key, std::move(handler));
    }

    // Forgets the instance and every subscription.
    static void Reset();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    void StopCheck();
    void ContinueCheck();

private:
    static std::atomic<bool> applicationRunning_;
    bool gameStop_ = false;
};

} // namespace Orvane
