#pragma once
// The runtime: owns every scene object, runs the frame loop, loads scenes and holds the subsystems
// (time, input, physics, routines, tweens, random). One engine is current at a time; the static
// facades (Time, Input, Physics2D, SceneManager, ...) talk to it.

#include "engine/app/Backend.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class PhysicsWorld;
class RoutineScheduler;
class TweenManager;
class EventSystem;
class RecordingAudioDevice;

// How to build an object tree: Instantiate runs `build` on a fresh root named `name`; the tree's
// Awake and OnEnable run once the whole tree exists.
struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

// The progress of a scene load started with LoadSceneAsync.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0; // 0.9 once loaded and waiting for activation, 1 when done
    bool isDone = false;
    bool allowSceneActivation = true;
};

struct EngineOptions {
    std::shared_ptr<Clock> clock; // a SystemClock when none
    Backend* backend = nullptr;   // not owned; none draws nothing and reads no events
    uint64_t randomSeed = 12345;
    int maxFixedStepsPerFrame = 5;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // One whole frame; `unscaledDelta` is the real time since the previous frame.
    void RunFrame(double unscaledDelta);

    // Objects
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    SceneObject& Instantiate(const Template& t, Transform* parent = nullptr);
    SceneObject& Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);
    // Takes effect at the end of the frame (after `delay` seconds of scaled time when given).
    void Destroy(Object* object, float delay = 0);
    // Destroys at once; for tools and tear-down, never from inside a callback of the object.
    void DestroyImmediate(SceneObject& object);
    void DontDestroyOnLoad(SceneObject& object);
    // An active object by name, or by a path "root/child/grandchild".
    SceneObject* Find(std::string_view nameOrPath) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Transform* root : AllRoots()) {
            auto found = root->gameObject().GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // Roots of every loaded scene, persistent ones first.
    std::vector<Transform*> AllRoots() const;
    size_t objectCount() const { return objects_.size(); }

    // Scenes
    void RegisterScene(std::string name, std::function<void()> setUp);
    bool HasScene(std::string_view name) const;
    // Single mode: every object not kept with DontDestroyOnLoad goes. Returns none for an
    // unknown scene (an error is logged).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneId() const { return activeSceneId_; }
    static constexpr int kPersistentSceneId = -1;
    // Called after a scene was set up, with its name.
    std::vector<std::function<void(const std::string&)>> sceneLoaded;

    // Application notifications, delivered to every active component; quitting also saves the
    // stored preferences.
    void ApplicationPause(bool paused);
    void ApplicationFocus(bool focused);
    void ApplicationQuit();
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const;

    // Subsystems
    TimeState& time() { return time_; }
    const Clock& clock() const { return *clock_; }
    InputState& input() { return input_; }
    PhysicsWorld& physics() { return *physics_; }
    RoutineScheduler& routines() { return *routines_; }
    TweenManager& tweens() { return *tweens_; }
    EventSystem& eventSystem() { return *eventSystem_; }
    // Where sound goes when the back end has no audio device: a record tests read.
    const std::shared_ptr<RecordingAudioDevice>& recordingAudio() const { return recordingAudio_; }
    Random& random() { return random_; }
    Backend* backend() const { return options_.backend; }
    ScreenSize screen() const;
    // Queues input for the next frame (used by back ends and by tests).
    void QueueInput(const InputEvent& e) { pendingInput_.push_back(e); }

    // Counts game writes that reach transforms physics follows, so that physics can skip its
    // sync when none of them moved.
    void NoteTransformWrite() { ++transformWrites_; }
    uint64_t transformWrites() const { return transformWrites_; }
    // Hands the transforms physics follows that were written since the last call to `visit`, in
    // the order they were first written, and empties the list.
    template <class Visit>
    void TakePhysicsQueue(std::vector<Transform*>& scratch, Visit&& visit);

    // Hierarchy bookkeeping used by Transform.
    std::vector<Transform*>& rootsOf(const SceneObject& object);
    void AddRoot(Transform& t);
    void RemoveRoot(Transform& t);

    // Component bookkeeping used by SceneObject and Component.
    void Register(Component& c);
    void ActivateTree(SceneObject& root);
    void DeactivateTree(SceneObject& root);
    bool constructing() const { return constructing_ > 0; }

private:
    SceneObject& Build(const Template& t, Transform* parent, const Vector3* position,
                       const Quaternion* rotation);
    // Calls `notify` on every awake, active and enabled component.
    template <class F>
    void NotifyAwake(F notify);
    void RunStarts();
    void ForEachActive(void (Component::*callback)());
    void ProcessDestroyQueue();
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& c);
    void FinishDestroy(SceneObject& object);
    void SwitchScene();
    void CallEnable(Component& c);
    void CallDisable(Component& c);

    EngineOptions options_;
    std::shared_ptr<Clock> clock_;
    TimeState time_;
    double fixedAccumulator_ = 0;
    InputState input_;
    std::vector<InputEvent> pendingInput_;
    Random random_;

    friend class Transform;
    // Outlives the objects: a transform leaves it when it goes.
    std::vector<Transform*> physicsQueue_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Transform*> sceneRoots_;
    std::vector<Transform*> persistentRoots_;
    std::vector<Component*> components_; // creation order; null where removed
    std::vector<Component*> pendingStart_;
    std::vector<Ref<Object>> destroyQueue_;
    struct TimedDestroy {
        Ref<Object> target;
        double at;
    };
    std::vector<TimedDestroy> timedDestroy_;
    int constructing_ = 0;
    // Reused lists of a subtree's objects, one per nesting level of (de)activations (each on
    // its own: a deeper level never moves the lists of the levels above it).
    std::vector<std::unique_ptr<std::vector<SceneObject*>>> treeScratch_;
    size_t treeDepth_ = 0;
    struct TreeScratch {
        explicit TreeScratch(Engine& engine);
        ~TreeScratch();
        TreeScratch(const TreeScratch&) = delete;
        TreeScratch& operator=(const TreeScratch&) = delete;
        Engine& engine_;
        std::vector<SceneObject*>* tree;
    };
    bool compactComponents_ = false;
    uint64_t transformWrites_ = 0;

    std::unordered_map<std::string, std::function<void()>> scenes_;
    std::string activeScene_;
    int activeSceneId_ = 0;
    int nextSceneId_ = 1;
    std::shared_ptr<AsyncOperation> pendingLoad_;
    uint64_t pendingLoadFrame_ = 0;
    bool quitRequested_ = false;

    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<EventSystem> eventSystem_;
    std::shared_ptr<RecordingAudioDevice> recordingAudio_;
    Engine* previous_ = nullptr;
};

// The calls game code makes, on the current engine.
template <class Visit>
void Engine::TakePhysicsQueue(std::vector<Transform*>& scratch, Visit&& visit) {
    scratch.clear();
    scratch.swap(physicsQueue_);
    for (Transform* t : scratch)
        if (t) t->physicsQueueIndex_ = Transform::kNotQueued;
    for (Transform* t : scratch)
        if (t) visit(*t);
}

inline SceneObject& Instantiate(const Template& t, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(t, parent);
}
inline SceneObject& Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                                Transform* parent = nullptr) {
    return Engine::Current().Instantiate(t, position, rotation, parent);
}
inline void Destroy(Object* object, float delay = 0) {
    Engine::Current().Destroy(object, delay);
}
inline void Destroy(Object& object, float delay = 0) {
    Engine::Current().Destroy(&object, delay);
}
inline void DontDestroyOnLoad(SceneObject& object) {
    Engine::Current().DontDestroyOnLoad(object);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}

class SceneManager {
public:
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
        return Engine::Current().LoadSceneAsync(name);
    }
    static const std::string& activeSceneName() { return Engine::Current().activeSceneName(); }
};

} // namespace engine
