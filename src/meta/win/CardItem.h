#pragma once
// A sticker card: its background and two rows of sticker slots, filled with the stickers of one
// card group as collected at a level, the one that level awards stamping in.

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Image;
class SceneObject;
} // namespace engine
class PetConfigAsset;
class StickerItem;
struct CardRewardConfig;
struct StickerConfig;

class CardItem : public engine::Component {
public:
    std::vector<engine::Ref<StickerItem>> stickersRow1;
    std::vector<engine::Ref<StickerItem>> stickersRow2;
    std::array<engine::Ref<engine::SceneObject>, 2> rows;
    engine::Ref<engine::Image> background;
    // The game service's catalogue when none.
    std::shared_ptr<const PetConfigAsset> petConfigAsset;
    engine::SpriteRef defaultHiddenSticker;

    void Init(const CardRewardConfig& rewardConfig, const std::vector<CardRewardConfig>& group,
              const std::vector<StickerConfig>& stickers, int level);
};
