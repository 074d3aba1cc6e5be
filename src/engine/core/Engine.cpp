/*
 * Runs the object world: it owns the scene objects, calls their components' lifecycle callbacks,
 * switches scenes and drives each frame. A new component is registered in a running list and a
 * waiting list, is awoken when its tree is activated, and joins the frame passes once its Start
 * has run. A frame goes from input through fixed physics steps, updates, routines, tweens and late
 * updates to rendering, and only then carries out queued destruction and a pending scene load.
 * Callbacks may create or destroy objects at many of these points, which is why lists are copied,
 * swapped or walked by index.
 */
#include "engine/core/Engine.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace engine {

namespace {
// The engine that Current() returns. The constructor, the destructor and RunFrame set it, so
// callbacks run by them reach the engine they belong to.
Engine* g_current = nullptr;

// Every object of a subtree, parents before children.
void CollectTree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children())
        CollectTree(child->gameObject(), out);
}
} // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), clock_(options_.clock), random_(options_.randomSeed) {
    if (!clock_) clock_ = std::make_shared<SystemClock>();
    // Engines nest: if A is running when B is made, Current() gives B, and destroying B gives A
    // back.
    previous_ = g_current;
    g_current = this;
    activeSceneId_ = nextSceneId_++;
    physics_ = std::make_unique<PhysicsWorld>(*this);
    routines_ = std::make_unique<RoutineScheduler>(*this);
    tweens_ = std::make_unique<TweenManager>(*this);
    eventSystem_ = std::make_unique<EventSystem>(*this);
    recordingAudio_ = std::make_shared<RecordingAudioDevice>(
        [this] { return clock_->RealSeconds(); }, [this] { return time_.frameCount; });
}

Engine::~Engine() {
    Engine* saved = g_current;
    // Made current for the teardown, since OnDisable and OnDestroy may ask for Current() while
    // another engine is the current one.
    g_current = this;
    // Objects go first, while the subsystems their OnDisable and OnDestroy may call still exist.
    routines_->StopAll();
    physics_->PrepareForTeardown();
    std::vector<Transform*> roots = AllRoots();
    for (Transform* root : roots)
        DestroyNow(root->gameObject());
    ProcessDestroyQueue();
    // Callbacks may have created objects that are not in `roots`; any still left are freed here,
    // while the subsystems exist.
    objects_.clear();
    eventSystem_.reset();
    tweens_.reset();
    // OnDisable and OnDestroy ran after the first StopAll and may have started routines, so the
    // scheduler is emptied again before it goes.
    routines_->StopAll();
    routines_.reset();
    physics_.reset();
    g_current = saved == this ? previous_ : saved;
}

Engine& Engine::Current() {
    BOLTWOOD_ASSERT(g_current, "no engine is running (CurrentOrNull() tells)");
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

ScreenSize Engine::screen() const {
    return options_.backend ? options_.backend->screen() : ScreenSize{};
}

bool Engine::quitRequested() const {
    return quitRequested_ || (options_.backend && options_.backend->quitRequested());
}

// ---- objects ----------------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    // Each object is allocated on its own, so references and raw pointers to it stay valid when
    // the vector grows.
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    o.sceneId_ = activeSceneId_;
    if (!parent) {
        sceneRoots_.push_back(&o.transform());
        return o;
    }
    // What SetParent(parent, false) does for an object that has no children, components or
    // place in the roots yet.
    Transform& t = o.transform();
    t.parent_ = parent;
    // Pieces have a few children each: one allocation instead of growing through 1, 2 and 4.
    if (parent->children_.empty()) parent->children_.reserve(4);
    parent->children_.push_back(&t);
    // A child belongs to its parent's scene, not to the active one, so an object made under a
    // persistent parent is persistent too.
    o.sceneId_ = parent->gameObject().sceneId();
    o.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    return o;
}

SceneObject& Engine::Instantiate(const Template& t, Transform* parent) {
    return Build(t, parent, nullptr, nullptr);
}

SceneObject& Engine::Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
    return Build(t, parent, &position, &rotation);
}

SceneObject& Engine::Build(const Template& t, Transform* parent, const Vector3* position,
                           const Quaternion* rotation) {
    // While this counter is above zero ActivateTree and DeactivateTree do nothing, so no Awake
    // runs on a half-built tree. A template that instantiates another under its root takes the
    // counter 1, 2, 1, 0, and at 0 the outermost call activates the whole tree in one go.
    ++constructing_;
    SceneObject& root = CreateObject(t.name, parent);
    if (position) root.transform().SetPositionAndRotation(*position, *rotation);
    if (t.build) {
        try {
            t.build(root);
        } catch (...) {
            // A template that fails leaves nothing half made, and the engine can still activate
            // what is built after it.
            --constructing_;
            // Destroy only queues the root, so it is switched off now to keep it out of searches
            // and update passes until the queue is processed.
            root.SetActive(false);
            Destroy(&root);
            throw;
        }
    }
    --constructing_;
    if (constructing_ == 0 && root.activeInHierarchy()) ActivateTree(root);
    return root;
}

void Engine::Register(Component& c) {
    components_.push_back(&c);
    // Waits here until RunStarts finds it awoken, enabled and active, which may be many frames
    // later or not at all.
    pendingStart_.push_back(&c);
}

// Awake runs once in a component's life, even when the component is disabled. The conditions for
// OnEnable are read after it, because Awake may have disabled the component or its object.
void Engine::CallEnable(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.enableCalled_ && !c.removed_ && c.gameObject().activeInHierarchy()) {
        // Set before the callback, so that a nested call from inside OnEnable does not run it a
        // second time.
        c.enableCalled_ = true;
        c.OnEnable();
    }
}

// Keeps the callbacks in pairs: OnDisable runs only after an OnEnable that has not been answered
// yet. The flag is cleared first so that a nested call finds nothing to do.
void Engine::CallDisable(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
}

// Lends out one list per nesting level, reused between calls to save allocations. When an Awake
// activates another tree, the outer walk keeps list 0 and the inner one gets list 1. The lists are
// held by pointer, so adding a level does not move the one still being walked.
Engine::TreeScratch::TreeScratch(Engine& engine) : engine_(engine) {
    if (engine_.treeDepth_ == engine_.treeScratch_.size())
        engine_.treeScratch_.push_back(std::make_unique<std::vector<SceneObject*>>());
    tree = engine_.treeScratch_[engine_.treeDepth_++].get();
    tree->clear();
}

Engine::TreeScratch::~TreeScratch() {
    // Gives the level back but keeps its list, with the capacity it has grown to. Levels must be
    // released in reverse order, as scoped objects are.
    --engine_.treeDepth_;
}

void Engine::ActivateTree(SceneObject& root) {
    if (constructing_ > 0) return;
    TreeScratch scratch(*this);
    std::vector<SceneObject*>& tree = *scratch.tree;
    CollectTree(root, tree);
    for (SceneObject* o : tree) {
        // Read again for each object, because a callback earlier in the walk may have switched
        // this one off.
        if (!o->activeInHierarchy()) continue;
        // Components added by a callback lie beyond `n` and are not visited here; the second bound
        // in the loop covers a callback that removes some.
        const size_t n = o->components_.size();
        for (size_t i = 0; i < n && i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.removed_ && o->activeInHierarchy()) CallEnable(c);
        }
    }
}

void Engine::DeactivateTree(SceneObject& root) {
    if (constructing_ > 0) return;
    TreeScratch scratch(*this);
    CollectTree(root, *scratch.tree);
    for (SceneObject* o : *scratch.tree) {
        // An object that still counts as active is left alone, so the activity flags must be up to
        // date before this is called.
        if (o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size(); ++i)
            CallDisable(*o->components_[i]);
        // After the OnDisable calls, so that routines they start on this object are stopped as
        // well.
        routines_->StopAllOf(*o);
    }
}

// Without a delay this marks and queues the object; it stays usable until the queue is processed.
// Null is ignored, and so is an object already marked, so destroying twice has no further effect.
void Engine::Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        // The delay counts in scaled game time: at timeScale 0.5 a delay of 2 lasts about 4 real
        // seconds, and at 0 it does not run out. The target may be gone by then, so it is held by
        // a Ref that is tested when due.
        timedDestroy_.push_back({Ref<Object>(object), time_.time + delay});
        return;
    }
    if (object->destroying_) return;
    if (auto* so = dynamic_cast<SceneObject*>(object)) {
        // The whole subtree is marked, so a later Destroy of a child object is ignored; it goes
        // with this root.
        std::vector<SceneObject*> tree;
        CollectTree(*so, tree);
        for (SceneObject* o : tree)
            o->destroying_ = true;
    } else if (dynamic_cast<Transform*>(object)) {
        Debug::LogError("Destroying a transform is not allowed; destroy its object instead");
        return;
    }
    object->destroying_ = true;
    destroyQueue_.push_back(Ref<Object>(object));
}

// Also carries out everything else that was queued so far, not just this object.
void Engine::DestroyImmediate(SceneObject& object) {
    DestroyNow(object);
    ProcessDestroyQueue();
}

void Engine::ProcessDestroyQueue() {
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        // Callbacks may call Destroy and add to the queue, so the batch is swapped out first and
        // the outer loop takes the additions in its next round.
        batch.swap(destroyQueue_);
        for (auto& ref : batch) {
            Object* o = ref.get();
            // Empty when an earlier entry already took this one along, such as a component whose
            // object was destroyed before it.
            if (!o) continue;
            if (auto* so = dynamic_cast<SceneObject*>(o))
                DestroyNow(*so);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
    }
    // Destroyed components leave null slots behind, closed here in a single pass however many
    // there were.
    if (compactComponents_) {
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                          components_.end());
        compactComponents_ = false;
    }
}

// Works in whole-tree passes: each OnDisable, then each OnDestroy, then the routines, and only
// then is memory freed. An OnDestroy can therefore still read its parents, children and sibling
// components.
void Engine::DestroyNow(SceneObject& object) {
    if (object.deleted_) return;
    std::vector<SceneObject*> tree;
    CollectTree(object, tree);
    for (SceneObject* o : tree)
        o->destroying_ = true;
    for (SceneObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i)
            CallDisable(*o->components_[i]);
    for (SceneObject* o : tree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // A component that never had its Awake gets no OnDestroy either.
            if (c.awoken_ && !c.removed_) c.OnDestroy();
        }
    }
    for (SceneObject* o : tree)
        routines_->StopAllOf(*o);
    FinishDestroy(object);
}

void Engine::FinishDestroy(SceneObject& object) {
    std::vector<SceneObject*> tree;
    // Collected again rather than handed over, because the callbacks in DestroyNow may have added
    // or moved children since.
    CollectTree(object, tree);
    object.transform().DetachFromParent();
    for (SceneObject* o : tree) {
        o->deleted_ = true;
        for (auto& c : o->components_)
            c->removed_ = true;
    }
    // This and the next step read each component's object, so they must come before the objects
    // are erased below.
    std::replace_if(
        components_.begin(), components_.end(),
        [](Component* c) { return c && c->removed_ && c->gameObject().deleted_; }, nullptr);
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Component* c) { return c->gameObject().deleted_; }),
                        pendingStart_.end());
    compactComponents_ = true;
    // Children are detached first so that no transform refers to a freed parent meanwhile.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        (*it)->transform().children_.clear();
    // Frees the objects together with the components they own; `object` and the pointers in `tree`
    // are dangling from here on.
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [](const std::unique_ptr<SceneObject>& o) { return o->deleted_; }),
        objects_.end());
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.removed_) return;
    CallDisable(c);
    if (c.awoken_) c.OnDestroy();
    routines_->StopAllOf(c);
    c.removed_ = true;
    // The slot is emptied rather than erased, so the entries behind it keep their index until the
    // list is compacted.
    std::replace(components_.begin(), components_.end(), &c, static_cast<Component*>(nullptr));
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), &c),
                        pendingStart_.end());
    compactComponents_ = true;
    // Erasing the owning pointer frees the component, so this comes last and `c` must not be
    // touched afterwards.
    auto& list = c.gameObject().components_;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::unique_ptr<Component>& p) { return p.get() == &c; }),
               list.end());
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
    Transform& root = *object.transform().root();
    if (&root != &object.transform()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects; '{}' is kept with its "
                          "root '{}'",
                          object.name(), root.gameObject().name());
    }
    SceneObject& r = root.gameObject();
    // A root that is already persistent returns early, so it is not listed twice.
    if (r.sceneId_ == kPersistentSceneId) return;
    RemoveRoot(root);
    r.sceneId_ = kPersistentSceneId;
    // SwitchScene destroys what is in sceneRoots_ and nothing else; being in this list is what
    // lets the root outlive a load.
    persistentRoots_.push_back(&root);
}

std::vector<Transform*>& Engine::rootsOf(const SceneObject& object) {
    return object.sceneId_ == kPersistentSceneId ? persistentRoots_ : sceneRoots_;
}

void Engine::AddRoot(Transform& t) {
    rootsOf(t.gameObject()).push_back(&t);
}

// Looks in both lists, so the result does not depend on which scene id the object has at that
// moment.
void Engine::RemoveRoot(Transform& t) {
    for (auto* list : {&sceneRoots_, &persistentRoots_})
        list->erase(std::remove(list->begin(), list->end(), &t), list->end());
}

// Returns a copy, so callers can destroy roots while walking it. Persistent roots come first,
// hence a search meets them before scene objects of the same name.
std::vector<Transform*> Engine::AllRoots() const {
    std::vector<Transform*> all = persistentRoots_;
    all.insert(all.end(), sceneRoots_.begin(), sceneRoots_.end());
    return all;
}

namespace {
// Depth first, an object before its children. An inactive object ends the search of its branch, so
// nothing below it is found.
SceneObject* FindByName(Transform& t, std::string_view name) {
    SceneObject& o = t.gameObject();
    if (!o.activeInHierarchy()) return nullptr;
    if (o.name() == name) return &o;
    for (Transform* child : t.children())
        if (SceneObject* found = FindByName(*child, name)) return found;
    return nullptr;
}
// Without `all` the first match is returned and ends the search. With `all` matches are collected
// and the result stays null, which keeps the callers' loops going through every active branch.
SceneObject* FindByTag(Transform& t, std::string_view tag, std::vector<SceneObject*>* all) {
    SceneObject& o = t.gameObject();
    if (!o.activeInHierarchy()) return nullptr;
    if (o.tag() == tag) {
        if (!all) return &o;
        all->push_back(&o);
    }
    for (Transform* child : t.children())
        if (SceneObject* found = FindByTag(*child, tag, all)) return found;
    return nullptr;
}
} // namespace

SceneObject* Engine::Find(std::string_view nameOrPath) const {
    std::vector<Transform*> roots = AllRoots();
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view path = nameOrPath;
        // "/Board/Row/Cell" loses its first slash, "Board" is matched against the roots and
        // "Row/Cell" is looked up below it. "/Board" has no slash left and means the root itself.
        if (path.front() == '/') path.remove_prefix(1);
        slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        for (Transform* root : roots) {
            if (root->gameObject().name() != rootName) continue;
            Transform* t =
                slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
            // Several roots may share a name, so a missing or inactive target moves on to the next
            // one instead of giving up.
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
        return nullptr;
    }
    for (Transform* root : roots)
        if (SceneObject* found = FindByName(*root, nameOrPath)) return found;
    return nullptr;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    for (Transform* root : AllRoots())
        if (SceneObject* found = FindByTag(*root, tag, nullptr)) return found;
    return nullptr;
}

std::vector<SceneObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (Transform* root : AllRoots())
        FindByTag(*root, tag, &out);
    return out;
}

// ---- scenes -----------------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, std::function<void()> setUp) {
    // Registering a name again replaces its earlier set-up.
    scenes_[std::move(name)] = std::move(setUp);
}

bool Engine::HasScene(std::string_view name) const {
    return scenes_.find(std::string(name)) != scenes_.end();
}

// Only records the request; the switch happens at the end of a later frame. An unknown name is
// logged and gives null, so callers must test the result.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) {
        Debug::LogError("Scene '{}' couldn't be loaded because it has not been registered", name);
        return nullptr;
    }
    if (pendingLoad_) {
        Debug::LogWarning("Scene '{}' replaces the load of '{}' that had not finished", name,
                          pendingLoad_->sceneName);
    }
    pendingLoad_ = std::make_shared<AsyncOperation>();
    pendingLoad_->sceneName = name;
    pendingLoadFrame_ = time_.frameCount;
    return pendingLoad_;
}

void Engine::SwitchScene() {
    // Taken out before anything else runs, so that a load requested by a callback or by the new
    // scene's set-up stays pending instead of being wiped.
    std::shared_ptr<AsyncOperation> op = std::move(pendingLoad_);
    pendingLoad_.reset();
    // A copy, because destroying a root takes it out of sceneRoots_.
    std::vector<Transform*> old = sceneRoots_;
    for (Transform* root : old)
        DestroyNow(root->gameObject());
    ProcessDestroyQueue();
    // The new id must be in place before the set-up runs, as CreateObject stamps it on the objects
    // made there.
    activeSceneId_ = nextSceneId_++;
    activeScene_ = op->sceneName;
    auto it = scenes_.find(op->sceneName);
    if (it != scenes_.end() && it->second) it->second();
    // Marked done only after the set-up, so whoever waits on the operation finds the scene's
    // objects already built.
    op->progress = 1.0f;
    op->isDone = true;
    for (auto& callback : sceneLoaded)
        callback(activeScene_);
}

// ---- frame ------------------------------------------------------------------------------------

void Engine::RunStarts() {
    // Starts may create components that start in the same pass. The list is only read here and
    // compacted once afterwards: a Start may also destroy components, which takes them out.
    bool any = false;
    // Walked by index with the size read each time, since a Start may append to this list.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->removed_ || c->started_) {
            any = true;
            continue;
        }
        if (c->awoken_ && c->isActiveAndEnabled()) {
            // Components that are disabled or inactive fail the test above and stay in the list
            // for a later pass.
            c->started_ = true;
            any = true;
            c->Start();
        }
    }
    if (any)
        pendingStart_.erase(
            std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                           [](const Component* c) { return c->removed_ || c->started_; }),
            pendingStart_.end());
}

void Engine::ForEachActive(void (Component::*callback)()) {
    // The count is fixed first, so components added by a callback wait for the next pass. Slots
    // may be null after a destroy, and a component that has not had its Start is passed over.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && !c->removed_ && c->started_ && c->enabled_ && c->gameObject().activeInHierarchy())
            (c->*callback)();
    }
}

void Engine::RunFrame(double unscaledDelta) {
    Engine* saved = g_current;
    g_current = this;
    if (unscaledDelta < 0) unscaledDelta = 0;
    time_.frameCount++;
    time_.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    time_.unscaledTime += unscaledDelta;
    // The cap comes before the time scale: after a long stall at timeScale 2, game time moves on
    // by twice kMaximumDeltaTime, while unscaledTime gets the full stall.
    const double clamped =
        std::min(unscaledDelta, static_cast<double>(TimeState::kMaximumDeltaTime));
    const double scaled = clamped * time_.timeScale;
    time_.deltaTime = static_cast<float>(scaled);
    time_.time += scaled;

    // 1. input
    if (options_.backend) options_.backend->PollEvents(pendingInput_);
    input_.BeginFrame(pendingInput_);
    pendingInput_.clear();
    eventSystem_->Process(input_);

    // 2. fixed steps
    RunStarts();
    constexpr double kStep = TimeState::kFixedDeltaTime;
    fixedAccumulator_ += scaled;
    int steps = 0;
    // Runs as many whole steps as have built up and carries the rest: 2.5 steps' worth gives two
    // steps and leaves half. The small tolerance keeps rounding from delaying a step that is due.
    // With a limit of 5 and 12 steps owed, five run and the remaining seven are cut to one.
    while (fixedAccumulator_ >= kStep - 1e-9 && steps < options_.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= kStep;
        ++steps;
        time_.inFixedStep = true;
        time_.fixedTime += kStep;
        ForEachActive(&Component::FixedUpdate);
        physics_->Step(static_cast<float>(kStep));
        time_.inFixedStep = false;
        // Delivered once the step is complete and inFixedStep is false again, so handlers run
        // outside the physics step.
        physics_->DeliverCallbacks();
    }
    // A long stall does not make the simulation run in a burst afterwards.
    if (steps == options_.maxFixedStepsPerFrame)
        fixedAccumulator_ = std::min(fixedAccumulator_, kStep);

    // 3. update, routines, tweens
    RunStarts();
    // The RunStarts just before lets components created during the fixed steps have their first
    // Update in this same frame. Routines and tweens follow, so LateUpdate and the renderer see
    // the values they set.
    ForEachActive(&Component::Update);
    routines_->ResumeFrame();
    tweens_->Update(static_cast<float>(scaled), static_cast<float>(unscaledDelta));

    // 4. late update
    ForEachActive(&Component::LateUpdate);

    // 5. render
    if (options_.backend) options_.backend->Render(*this);

    // 6. end of frame
    routines_->ResumeEndOfFrame();
    if (!timedDestroy_.empty()) {
        std::vector<TimedDestroy> due;
        // Due entries are moved out before Destroy is called on them, with both groups kept in
        // order. Destroy then only queues them, and the queue is processed right below.
        auto split =
            std::stable_partition(timedDestroy_.begin(), timedDestroy_.end(),
                                  [&](const TimedDestroy& d) { return d.at > time_.time; });
        due.assign(split, timedDestroy_.end());
        timedDestroy_.erase(split, timedDestroy_.end());
        for (auto& d : due)
            if (Object* o = d.target.get()) Destroy(o);
    }
    // Placed after rendering and before a scene switch, so objects destroyed during the frame
    // exist until its end and are gone before the next scene is built.
    ProcessDestroyQueue();
    if (pendingLoad_) {
        // A load asked for in frame 10 stands at 0.9 when that frame ends and switches at the end
        // of frame 11 at the earliest, or later if activation is held back.
        if (time_.frameCount > pendingLoadFrame_ && pendingLoad_->allowSceneActivation)
            SwitchScene();
        else
            pendingLoad_->progress = 0.9f;
    }
    g_current = saved;
}

// ---- application ------------------------------------------------------------------------------

template <class F>
void Engine::NotifyAwake(F notify) {
    // Needs Awake but not Start, unlike the frame passes, so a component still waiting for its
    // Start is told as well.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->awoken_ && c->isActiveAndEnabled()) notify(*c);
}

void Engine::ApplicationPause(bool paused) {
    NotifyAwake([&](Component& c) { c.OnApplicationPause(paused); });
    // A phone may kill a paused app without a quit: what the pause handlers stored must be on disk.
    if (paused) PlayerPrefs::Save();
}

void Engine::ApplicationFocus(bool focused) {
    NotifyAwake([&](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::ApplicationQuit() {
    // The handlers run before the save, so that preferences they set are written too.
    NotifyAwake([](Component& c) { c.OnApplicationQuit(); });
    // Stored preferences are written when the application quits, whoever forgot to save them.
    PlayerPrefs::Save();
}

} // namespace engine
