#pragma once
// A scene object: name, tag, layer, active flag, a transform and its components.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class Engine;

namespace detail {
// Remembers, per dynamic type, whether and where an object is a T: every object of one type
// gives the same answer, and a dynamic cast through a deep hierarchy costs far more than the
// look-up.
template <class T>
struct CastCache {
    static constexpr size_t kSize = 16;
    static constexpr std::ptrdiff_t kNotAT = PTRDIFF_MIN;
    struct Entry {
        const std::type_info* type;
        std::ptrdiff_t offset;
    };
    template <class C>
    static T* Cast(C* c) {
        thread_local constinit Entry entries[kSize] = {};
        thread_local constinit size_t next = 0;
        const std::type_info* type = &typeid(*c);
        for (const Entry& e : entries)
            if (e.type == type)
                return e.offset == kNotAT
                           ? nullptr
                           : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
        T* t = dynamic_cast<T*>(c);
        entries[next] = {type,
                         t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotAT};
        next = (next + 1) % kSize;
        return t;
    }
};
} // namespace detail

class SceneObject : public Object {
public:
    // Created through Engine::CreateObject or Instantiate only.
    SceneObject(Engine& engine, std::string&& name);
    ~SceneObject() override;

    Engine& engine() const { return *engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Sets the layer of this object and every object below it.
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // The scene this root object belongs to; persistent objects report the persistent scene.
    int sceneId() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Adopt(std::move(owned));
        Wake(ref);
        return ref;
    }
    // AddComponent with `configure` run on the new component before its Awake and OnEnable, so
    // that settings which would remake what enabling builds (a collider's shapes, a joint's
    // bodies) are in place when it is built, once.
    template <class T, class Configure>
    T& AddComponentWith(Configure&& configure) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        Adopt(std::move(owned));
        std::forward<Configure>(configure)(ref);
        Wake(ref);
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !IsRemoved(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !IsRemoved(*c)) out.push_back(t);
        return out;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    // On this object or the nearest parent that has one.
    template <class T>
    T* GetComponentInParent(bool includeInactive = true) const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            const SceneObject& o = t->gameObject();
            if (!includeInactive && !o.activeInHierarchy()) continue;
            if (T* c = o.GetComponent<T>()) return c;
        }
        return nullptr;
    }
    // Depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* c = GetComponent<T>()) return c;
        for (Transform* child : transform_.children())
            if (T* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

    using ComponentList =
        std::vector<std::unique_ptr<Component>, detail::PoolAllocator<std::unique_ptr<Component>>>;
    const ComponentList& components() const { return components_; }

    // Called by the engine when the parent changed.
    void HierarchyChanged();

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    friend class Rigidbody2D;
    friend class Collider2D;
    // Links the component to this object and the engine, without any callback.
    void Adopt(std::unique_ptr<Component> component);
    // Awake and OnEnable of a component added outside a template build, on an active object.
    void Wake(Component& component);
    void RefreshActive(bool notify);
    static bool IsRemoved(const Component& c);
    // A component as a T, or none: a type check for a final T, a dynamic cast otherwise.
    template <class T, class C>
    static T* As(C* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<C, T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return detail::CastCache<T>::Cast(c);
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !IsRemoved(*c)) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    Engine* engine_;
    Transform transform_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int sceneId_ = 0;
    bool deleted_ = false;
    // Rigidbody2D components here whose physics body exists, and live colliders here: physics
    // finds carriers and carried shapes without looking through every component of every object.
    int physicsBodies_ = 0;
    int physicsColliders_ = 0;
    ComponentList components_;
};

} // namespace engine
