#pragma once
// Finding and calling pointer handlers on scene objects, for the event system and widgets that
// pass events on (a scroll view inside a scroll view).

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine::EventDispatch {

// Whether an active, enabled component of the object implements I.
template <class I>
bool Handles(const SceneObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (const auto& c : object.components())
        if (c->enabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

// The object itself or the nearest parent that handles I, or none.
template <class I>
SceneObject* FindHandler(SceneObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        if (Handles<I>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Calls `call(handler)` on every active, enabled component of the object that implements I;
// false when none does. Handlers may add components or deactivate the object meanwhile.
template <class I, class F>
bool Execute(SceneObject* object, F&& call) {
    if (!object) return false;
    bool any = false;
    Ref<SceneObject> alive(object);
    for (size_t i = 0; alive && i < object->components().size(); ++i) {
        Component* c = object->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (I* handler = dynamic_cast<I*>(c)) {
            any = true;
            call(*handler);
        }
    }
    return any;
}

// Execute on the first object from `from` upwards that handles I; returns that object.
template <class I, class F>
SceneObject* ExecuteHierarchy(SceneObject* from, F&& call) {
    SceneObject* target = FindHandler<I>(from);
    if (target) Execute<I>(target, call);
    return target;
}

} // namespace engine::EventDispatch
