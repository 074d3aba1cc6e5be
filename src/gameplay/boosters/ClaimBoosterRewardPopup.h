#pragma once
// Shows the boosters a reward grants, up to one per icon slot with its amount, and a claim
// button. Granting them is the opener's business.

#include "engine/core/Object.h"
#include "framework/gui/GUIBase.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine
class BoosterConfigAsset;

class ClaimBoosterRewardPopup : public RArereruza::GUI::GUIBase {
public:
    struct Data {
        std::vector<std::string> boosterIds;
        std::vector<int> boosterAmounts;
        std::function<void()> OnClose;
    };

    // Distance between the centres of neighbouring slots; the shown slots are centred.
    static constexpr float kSlotSpacing = 250;

    // One icon and one "x{0}" label per slot, in the same order.
    std::vector<engine::Ref<engine::Image>> boosterIcons;
    std::vector<engine::Ref<engine::Text>> boosterAmounts;
    // What is shown or hidden per slot; the icon itself where a slot has none.
    std::vector<engine::Ref<engine::SceneObject>> boosterSlots;
    // The game service's catalogue when none.
    std::shared_ptr<const BoosterConfigAsset> boosterConfigAsset;

    bool Show(const RArereruza::GUI::GUIParams& parameter) override;

    void OnClaimBtnClicked();

    const Data* data() const { return data_ ? &*data_ : nullptr; }

private:
    const BoosterConfigAsset* Catalogue() const;

    std::optional<Data> data_;
};
