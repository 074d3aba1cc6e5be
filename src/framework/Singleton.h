#pragma once
// How app-wide services are found or created on first use. A component service made here lives on
// its own object named "[@" + type name + "]"; the DontDestroy kind keeps that object across scene
// loads.

#include "engine/core/Engine.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace RArereruza {

namespace detail {
template <class T>
std::string TypeName() {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(T).name();
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}
} // namespace detail

// A plain object made once, on first use, for the rest of the run.
template <class T>
class Singleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    Singleton() = default;
};

// A component found in the scene or made on its own object.
template <class T>
class SingletonMono : public engine::Component {
public:
    // The live service, made when none exists; none when no engine is running.
    static T* Instance() {
        engine::Engine* e = engine::Engine::CurrentOrNull();
        if (!e) return nullptr;
        if (T* live = Cached(*e)) return live;
        if (T* found = e->template FindObjectOfType<T>()) {
            cached_ = found;
            return found;
        }
        engine::SceneObject& holder = e->CreateObject("[@" + detail::TypeName<T>() + "]");
        if (keepAcrossScenes_) e->DontDestroyOnLoad(holder);
        T& made = holder.AddComponent<T>();
        cached_ = &made;
        return &made;
    }
    // The live service without making one.
    static T* InstanceOrNull() {
        engine::Engine* e = engine::Engine::CurrentOrNull();
        if (!e) return nullptr;
        if (T* live = Cached(*e)) return live;
        T* found = e->template FindObjectOfType<T>();
        cached_ = found;
        return found;
    }
    static bool Exists() { return InstanceOrNull() != nullptr; }

protected:
    static inline bool keepAcrossScenes_ = false;

private:
    // The remembered service, when it is alive and belongs to the running engine.
    static T* Cached(engine::Engine& e) {
        T* live = cached_.get();
        if (!live || live->IsDestroying() || &live->gameObject().engine() != &e) return nullptr;
        return live;
    }
    static inline engine::Ref<T> cached_;
};

// The same, kept across scene loads.
template <class T>
class SingletonMonoDontDestroy : public SingletonMono<T> {
public:
    static T* Instance() {
        SingletonMono<T>::keepAcrossScenes_ = true;
        return SingletonMono<T>::Instance();
    }

    void Awake() override {
        if (engine::Engine* e = engine::Engine::CurrentOrNull())
            e->DontDestroyOnLoad(this->gameObject());
    }
};

} // namespace RArereruza
