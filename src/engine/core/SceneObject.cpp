/*
 * Keeps the object's name, layer and active state in step with its transform, components and
 * children. A component is adopted first and woken after, so Awake finds it linked and registered.
 * Activity flows down the transform tree: each flag is updated before the engine is told once, at
 * the top of the change.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string&& name) : engine_(&engine), transform_(*this) {
    // Copied before the move below, which may leave name empty.
    transform_.name_ = name;
    name_ = std::move(name);
}

SceneObject::~SceneObject() = default;

void SceneObject::SetName(std::string name) {
    name_ = std::move(name);
    transform_.SetName(name_);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31 || layer == layer_) return;
    layer_ = layer;
    for (auto& c : components_)
        if (!c->removed_) c->OnLayerChanged();
}

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : transform_.children())
        child->gameObject().SetLayerRecursively(layer);
}

// Only the root's field counts, so moving a tree needs no update in its descendants.
int SceneObject::sceneId() const {
    const Transform* t = &transform_;
    while (t->parent())
        t = t->parent();
    return t->gameObject().sceneId_;
}

bool SceneObject::IsRemoved(const Component& c) {
    return c.removed_;
}

void SceneObject::Adopt(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    // Pieces carry a handful of components: one allocation instead of three.
    if (components_.empty()) components_.reserve(4);
    components_.push_back(std::move(component));
    engine_->Register(c);
}

void SceneObject::Wake(Component& c) {
    if (engine_->constructing() || !activeInHierarchy_ || c.removed_ || c.awoken_) return;
    c.awoken_ = true;
    c.Awake();
    // Awake may have disabled the component, deactivated the object or already led to OnEnable, so
    // all three are read again.
    if (c.enabled_ && activeInHierarchy_ && !c.enableCalled_) {
        c.enableCalled_ = true;
        c.OnEnable();
    }
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    RefreshActive(true);
}

void SceneObject::HierarchyChanged() {
    RefreshActive(true);
}

void SceneObject::RefreshActive(bool notify) {
    Transform* p = transform_.parent();
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy());
    // Children depend on this flag alone, so if it holds, the subtree does too: SetActive(true)
    // under an inactive parent changes only activeSelf_.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Children first learn the new state, then the callbacks run top-down.
    for (Transform* child : transform_.children())
        child->gameObject().RefreshActive(false);
    if (!notify) return;
    if (now)
        engine_->ActivateTree(*this);
    else
        engine_->DeactivateTree(*this);
}

} // namespace engine
