#pragma once
// The panel a won stage opens in the game scene: a check mark after the normal stage; after the
// hard one the congratulation with the time taken and the level's sticker card (its boosters
// granted at once), then either the next level or, inside a progression range, the range's
// progress and sticker progress side by side, the ticket reward to claim at the range's end and
// the popup of the boosters won.

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "meta/pets/PetConfigAsset.h"
#include "meta/win/ProgressionConfigAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class Image;
class SceneObject;
class Text;
} // namespace engine
class CardItem;
class GameManager;

class WinPanel : public engine::Component {
public:
    engine::Ref<engine::SceneObject> congratsGO;
    engine::Ref<engine::SceneObject> checkGO;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::SceneObject> petImageGO;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::CanvasGroup> LevelCompleteScreen;
    engine::Ref<engine::SceneObject> tickedBox;
    engine::Ref<engine::Image> progress;
    engine::Ref<engine::Text> txtTicked;
    engine::Ref<engine::Text> txtTickedAmount;
    // The reward popup's own "X{0}".
    engine::Ref<engine::Text> txtRewardAmount;
    engine::Ref<engine::SceneObject> rewardPopup;
    engine::Ref<CardItem> cardItem;
    engine::Ref<engine::CanvasGroup> canvasGroupCardItem;
    engine::Ref<engine::Image> stickerProgress;
    engine::Ref<engine::Text> txtStickerProgress;
    engine::Ref<engine::SceneObject> unlockStickerGroup;
    // The dim behind the congratulation and the progression screen; none over the check mark,
    // so the hard stage's intro shows through.
    engine::Ref<engine::SceneObject> backdrop;
    // The game service's catalogue when none.
    std::shared_ptr<const PetConfigAsset> petConfigAsset;

    int level = 0;
    ProgressionDisplayData data;
    std::vector<Reward> stickerRewards;

    // Resets the panel to its check mark for the stage just won.
    void Show(int level, bool isHard, float time, ProgressionDisplayData data, std::string petId);
    // The congratulation of a hard win, to its end.
    engine::Routine ShowHardCongrats(int level, float time, ProgressionDisplayData data);
    engine::Routine IShowCongrats(int level, float time, ProgressionDisplayData data);
    // The congratulation's continue button.
    void ContinueResult();
    // After the controller credited the range's tickets.
    void ClaimedReward();
    // The booster reward popup, when the card gave rewards.
    void CheckAdnShowClaimStickerReward();

    // The pet catalogue is read with the scene, not in the frame the congratulation opens.
    void Awake() override;

    // "YOU TOOK {0} SECONDS", or with minutes from 60 s on; seconds rounded halves to even.
    static std::string TimeText(float time);

private:
    const PetConfigAsset* Catalogue() const;
    engine::Routine IShowProgression();
    engine::Routine IShowStickerProgress();
    void SetStickerText(int shown, int amount);
};
