/*
 * Applies one of a list of looks to a set of objects, images and graphics. Both SetState overloads
 * and Awake check the index and then call Apply, which does the work and records the current
 * state. States are plain public data, so edits to them take effect at the next Apply.
 */
#include "engine/ui/VisualStateSwitcher.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

VisualStateSwitcher::State& VisualStateSwitcher::AddState(std::string name) {
    // The returned reference lasts only until `states` grows again, so fill in one state before
    // adding the next.
    states.push_back({std::move(name), {}, {}, {}});
    return states.back();
}

int VisualStateSwitcher::IndexOf(std::string_view name) const {
    // With duplicate names the first one wins.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& VisualStateSwitcher::currentState() const {
    // Gives the reference something lasting to point at when there is no current state, or
    // `states` has shrunk below the index.
    static const std::string kNone;
    return current_ >= 0 && current_ < static_cast<int>(states.size())
               ? states[static_cast<size_t>(current_)].name
               : kNone;
}

bool VisualStateSwitcher::SetState(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Debug::LogWarning("[VisualStateSwitcher] '{}' has no state named '{}'", gameObject().name(),
                          name);
        return false;
    }
    Apply(index);
    return true;
}

bool VisualStateSwitcher::SetState(int index) {
    if (index < 0 || index >= static_cast<int>(states.size())) {
        Debug::LogWarning("[VisualStateSwitcher] '{}' has no state {} (it has {})",
                          gameObject().name(), index, states.size());
        return false;
    }
    Apply(index);
    return true;
}

void VisualStateSwitcher::Apply(int index) {
    // The index must already be in range. Sprites and colours are only set, not restored: an image
    // this state does not list keeps what an earlier state gave it.
    const State& state = states[static_cast<size_t>(index)];
    auto shownHere = [&](const SceneObject* o) {
        return std::any_of(state.activeObjects.begin(), state.activeObjects.end(),
                           [o](const Ref<SceneObject>& r) { return r.get() == o; });
    };
    // Hide first, so an object listed by this state and another ends up shown.
    for (const State& other : states)
        for (const Ref<SceneObject>& r : other.activeObjects)
            if (SceneObject* o = r.get(); o && !shownHere(o)) o->SetActive(false);
    for (const Ref<SceneObject>& r : state.activeObjects)
        if (SceneObject* o = r.get()) o->SetActive(true);
    for (const SpriteChange& s : state.sprites)
        if (Image* image = s.image.get()) image->sprite = s.sprite;
    for (const ColorChange& c : state.colors)
        if (Graphic* g = c.graphic.get()) g->SetColor(c.color);
    current_ = index;
}

void VisualStateSwitcher::Awake() {
    // An invalid default is ignored without a warning, leaving everything as it was set up.
    if (defaultState >= 0 && defaultState < static_cast<int>(states.size())) Apply(defaultState);
}

} // namespace engine
