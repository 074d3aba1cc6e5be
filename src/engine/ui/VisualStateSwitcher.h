#pragma once
// Switches a widget between named looks: each state shows some objects (hiding the ones other
// states show), puts sprites on images and colours on graphics.
//
//   switcher.AddState("locked").activeObjects = {lockIcon};
//   switcher.SetState("locked");   // or SetState(2)

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class VisualStateSwitcher : public Component {
public:
    struct SpriteChange {
        Ref<Image> image;
        SpriteRef sprite;
    };
    struct ColorChange {
        Ref<Graphic> graphic;
        Color color;
    };
    struct State {
        std::string name;
        // Shown in this state; objects that only other states list are hidden.
        std::vector<Ref<SceneObject>> activeObjects;
        std::vector<SpriteChange> sprites;
        std::vector<ColorChange> colors;
    };

    std::vector<State> states;
    // Applied when the component wakes, when it is a valid index.
    int defaultState = -1;

    State& AddState(std::string name);
    // An unknown name or index logs a warning and keeps the current state.
    bool SetState(std::string_view name);
    bool SetState(int index);
    // -1 before any state was set.
    int currentIndex() const { return current_; }
    // Empty before any state was set.
    const std::string& currentState() const;
    int IndexOf(std::string_view name) const;

    void Awake() override;

private:
    void Apply(int index);
    int current_ = -1;
};

} // namespace engine
