/*
 * Draws one path cell by comparing its level with the player's current one: at current level 5,
 * cell 4 is passed, 5 is current and 6 is locked, and only cells from 6 on can show a gift.
 */
#include "meta/LevelItemView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "meta/GameService.h"
#include "meta/win/ProgressionConfigAsset.h"

#include <string>

void LevelItemView::RefreshCellView() {
    const int level = levelData.level;
    const int current = GameService::CurrentLevel();
    if (levelText) levelText->text = std::to_string(level);
    if (giftGO)
        giftGO->SetActive(progressionConfigAsset && progressionConfigAsset->HasReward(level) &&
                          current < level);
    const bool passed = level < current;
    if (fillImage) fillImage->gameObject().SetActive(passed);
    if (visualState)
        visualState->SetState(passed             ? kStatePassed
                              : level == current ? kStateCurrent
                                                 : kStateLocked);
    // Raised last, so listeners see the cell with its new look.
    OnCellRefresh.Invoke(this);
}
