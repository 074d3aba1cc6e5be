#pragma once
// One cell of the main menu's level path: the level number, the connector to the next cell, the
// look of a passed, current or locked level, and a gift while a progression range still ahead
// pays at this level.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <memory>

namespace engine {
class Image;
class SceneObject;
class Text;
class VisualStateSwitcher;
} // namespace engine
class ProgressionConfigAsset;

struct LevelData {
    int level = 0;
};

class LevelItemView : public engine::Component {
public:
    // The switcher's states.
    static constexpr int kStatePassed = 0;
    static constexpr int kStateCurrent = 1;
    static constexpr int kStateLocked = 2;

    engine::Ref<engine::Text> levelText;
    // The connector towards the next cell of the path.
    engine::Ref<engine::Image> line;
    // Marks a passed level.
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::VisualStateSwitcher> visualState;
    engine::Ref<engine::SceneObject> giftGO;
    // The ranges whose last levels carry a gift; no gifts when none.
    std::shared_ptr<const ProgressionConfigAsset> progressionConfigAsset;
    LevelData levelData;
    engine::Event<LevelItemView*> OnCellRefresh;

    const LevelData& Data() const { return levelData; }
    void SetData(LevelData data) { levelData = data; }
    // Shows the cell's level against the player's current level.
    void RefreshCellView();
};
