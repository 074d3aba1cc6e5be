#pragma once
// Included by GUISingleton.h.

#include "engine/core/Engine.h"

#include <vector>

namespace RArereruza::GUI {

namespace detail {
// Whether destroying `object` would take `inner` with it.
inline bool Holds(const engine::SceneObject& object, const engine::SceneObject& inner) {
    for (const engine::Transform* t = &inner.transform(); t; t = t->parent())
        if (&t->gameObject() == &object) return true;
    return false;
}
} // namespace detail

template <class T>
T* SingletonMono<T>::instance() {
    if (T* remembered = instance_.get()) return remembered;
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->FindObjectOfType<T>() : nullptr;
}

template <class T>
void SingletonMono<T>::Awake() {
    T* self = static_cast<T*>(this);
    if (T* claimed = instance_.get(); claimed && claimed != self) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = self;
    engine::Engine& engine = gameObject().engine();
    if (!transform().parent()) engine.DontDestroyOnLoad(gameObject());
    // The load hook outlives this component; it only acts while its instance is the claimed one.
    engine.sceneLoaded.push_back([&engine, claimant = engine::Ref<T>(self)](const std::string&) {
        T* kept = claimant.get();
        if (!kept || instance_.get() != kept) return;
        std::vector<engine::Ref<engine::SceneObject>> others;
        for (T* t : engine.FindObjectsOfType<T>(true))
            if (t != kept && !detail::Holds(t->gameObject(), kept->gameObject()))
                others.emplace_back(&t->gameObject());
        for (auto& other : others)
            if (engine::SceneObject* o = other.get()) engine.DestroyImmediate(*o);
    });
}

template <class T>
void SingletonMono<T>::OnDestroy() {
    if (instance_.get() == static_cast<T*>(this)) instance_.reset();
}

} // namespace RArereruza::GUI
