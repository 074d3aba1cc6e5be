#pragma once
// The screen framework's own singleton bases. SingletonMono<T> never makes an instance: the first
// T to wake claims the slot (and, at the top of the hierarchy, survives scene loads); a later one
// destroys its own object, and after each scene load every other T is destroyed at once.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace RArereruza::GUI {

template <class T>
class SingletonMono : public engine::Component {
public:
    // The remembered instance, or the first T found in the scenes; never made here.
    static T* instance();

    void Awake() override;
    void OnDestroy() override;

protected:
    static inline engine::Ref<T> instance_;
};

// One T made with its default constructor when the class is first used.
template <class T>
class Singleton {
public:
    static T& instance() {
        static T made;
        return made;
    }

protected:
    Singleton() = default;
};

} // namespace RArereruza::GUI

#include "framework/gui/GUISingleton.inl"
