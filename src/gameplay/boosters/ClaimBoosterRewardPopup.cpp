/*
 * Fills a row of reward slots, matching ids, amounts and icons by index, hides the slots without a
 * known booster and centres the rest. The claim button plays a sound, runs the record's close
 * action and then hides the popup.
 */
#include "gameplay/boosters/ClaimBoosterRewardPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/boosters/BoosterConfig.h"
#include "gui/AudioController.h"
#include "gui/SoundName.h"
#include "meta/GameService.h"

#include <fmt/format.h>

using RArereruza::GUI::FirstParam;
using RArereruza::GUI::GUIParams;

const BoosterConfigAsset* ClaimBoosterRewardPopup::Catalogue() const {
    // The popup's own catalogue comes first. With neither that nor a service there is none, and
    // every slot is hidden.
    if (boosterConfigAsset) return boosterConfigAsset.get();
    GameService* service = GameService::Instance();
    return service ? service->boosterConfigAsset() : nullptr;
}

bool ClaimBoosterRewardPopup::Show(const GUIParams& parameter) {
    const Data* incoming = FirstParam<Data>(parameter);
    data_ = incoming ? std::optional<Data>(*incoming) : std::nullopt;
    const BoosterConfigAsset* catalogue = Catalogue();
    std::vector<engine::SceneObject*> shown;
    // The icon list sets the number of slots, so ids beyond it are not shown.
    for (size_t i = 0; i < boosterIcons.size(); ++i) {
        engine::Image* image = boosterIcons[i].get();
        engine::SceneObject* slot = i < boosterSlots.size() ? boosterSlots[i].get()
                                    : image                 ? &image->gameObject()
                                                            : nullptr;
        if (!slot) continue;
        const BoosterConfig* config = nullptr;
        if (data_ && i < data_->boosterIds.size() && catalogue)
            config = catalogue->GetBoosterConfig(data_->boosterIds[i]);
        // Set both ways, since an earlier opening may have left this slot in the other state.
        slot->SetActive(config != nullptr);
        if (!config) continue;
        if (image) image->sprite = config->icon;
        // A booster without a matching amount is labelled "x0".
        const int amount = i < data_->boosterAmounts.size() ? data_->boosterAmounts[i] : 0;
        if (i < boosterAmounts.size())
            if (engine::Text* label = boosterAmounts[i].get())
                label->text = fmt::format("x{0}", amount);
        shown.push_back(slot);
    }
    // The shown slots stand centred in a row, whatever their number.
    for (size_t i = 0; i < shown.size(); ++i) {
        engine::RectTransform& rect = engine::RectOf(*shown[i]);
        // Three slots stand at -250, 0 and 250, two at -125 and 125. The division is done in float
        // because a whole-number one would lose the half step for even counts.
        const float x =
            (static_cast<float>(i) - static_cast<float>(shown.size() - 1) / 2) * kSlotSpacing;
        rect.SetAnchoredPosition({x, rect.anchoredPosition().y});
    }
    return GUIBase::Show(parameter);
}

void ClaimBoosterRewardPopup::OnClaimBtnClicked() {
    if (AudioController* audio = AudioController::Instance())
        audio->PlaySFX(SoundName::reward_claim);
    // Run from a copy, so a handler that replaces data_ does not destroy it mid-call.
    const std::function<void()> onClose = data_ ? data_->OnClose : nullptr;
    if (onClose) onClose();
    Hide({});
}
