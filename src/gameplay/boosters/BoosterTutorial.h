#pragma once
// The first-use explanation of a booster: its id as the title, its icon and how it works. Hiding
// it, however that happens, answers the opener once.

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "framework/gui/GUIBase.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine
struct BoosterConfig;

class BoosterTutorial : public RArereruza::GUI::GUIBase {
public:
    struct Data {
        const BoosterConfig* booster = nullptr;
        engine::SpriteRef icon;
        std::string description;
        std::function<void()> OnClose;
    };

    engine::Ref<engine::Text> titleTxt;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> descriptionTxt;

    bool Show(const RArereruza::GUI::GUIParams& parameter) override;
    // Runs the close action, then the base hide, then forgets the record.
    void Hide(const RArereruza::GUI::GUIParams& parameter) override;

    void OnOkBtnClicked();

    const Data* data() const { return data_ ? &*data_ : nullptr; }

private:
    std::optional<Data> data_;
};
