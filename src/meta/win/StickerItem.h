#pragma once
// One sticker slot of a card: the sticker when collected, its grey silhouette when not, and the
// stamp effect that presses in the sticker just earned.

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class SceneObject;
} // namespace engine
struct StickerConfig;

class StickerItem : public engine::Component {
public:
    // The effect waits this long, then the sticker lands this long after it.
    static constexpr float kStampEffectDelay = 0.5f;
    static constexpr float kStampLandDelay = 0.35f;
    // The burst grows from this scale and fades out.
    static constexpr float kBurstStartScale = 0.6f;
    static constexpr float kBurstSeconds = 0.6f;

    engine::Ref<engine::Image> hiddenImage;
    engine::Ref<engine::Image> stickerImage;
    engine::Ref<engine::SceneObject> stampFX;
    engine::Ref<engine::Image> stampIcon;
    bool isHidden = true;

    // With `showFX` a collected sticker stamps in; without it, it shows at once.
    void Init(const StickerConfig& config, engine::SpriteRef hiddenSprite, bool isCollected,
              bool showFX);
    void Show();
    void Hide();
    // The effect on, then the sound, the stamp icon away and the sticker shown.
    void ShowStampFX();

private:
    // The effect switched on, growing in and fading when it has a canvas group.
    static void PlayBurst(engine::SceneObject& burst);
};
