/*
 * Fills one sticker slot and leaves it as silhouette, as sticker, or as silhouette until a timed
 * stamp lands. Init sets the sprites and ends in Hide, Show or ShowStampFX; on the stamped path
 * isHidden stays true until the sequence's second callback calls Show.
 */
#include "meta/win/StickerItem.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "gui/AudioController.h"
#include "gui/SoundName.h"
#include "meta/pets/PetConfigAsset.h"

void StickerItem::Init(const StickerConfig& config, engine::SpriteRef hiddenSprite,
                       bool isCollected, bool showFX) {
    if (stickerImage) stickerImage->sprite = config.sticker;
    if (hiddenImage) hiddenImage->sprite = hiddenSprite;
    // The stamp shows only on the sticker that is about to be pressed in; over the others it
    // would read as collected.
    if (stampIcon) {
        stampIcon->sprite = config.sticker;
        stampIcon->gameObject().SetActive(isCollected && showFX);
    }
    engine::DOKill(gameObject());
    if (!isCollected) {
        Hide();
    } else if (!showFX) {
        Show();
    } else {
        Hide();
        // Switched off first, so that on a reused slot the burst appears only when PlayBurst turns
        // it on.
        if (stampFX) stampFX->SetActive(false);
        ShowStampFX();
    }
}

void StickerItem::Show() {
    isHidden = false;
    if (hiddenImage) hiddenImage->gameObject().SetActive(false);
    if (stickerImage) stickerImage->gameObject().SetActive(true);
}

void StickerItem::Hide() {
    isHidden = true;
    if (hiddenImage) hiddenImage->gameObject().SetActive(true);
    if (stickerImage) stickerImage->gameObject().SetActive(false);
}

void StickerItem::ShowStampFX() {
    // The callbacks run later, so they hold a Ref and test it. The burst starts at 0.5 s and the
    // sticker lands at 0.5 + 0.35 = 0.85 s, while the burst is still growing.
    engine::Ref<StickerItem> self(this);
    engine::Tweens::NewSequence()
        .AppendInterval(kStampEffectDelay)
        .AppendCallback([self] {
            if (self && self->stampFX) self->PlayBurst(*self->stampFX);
        })
        .AppendInterval(kStampLandDelay)
        .AppendCallback([self] {
            if (!self) return;
            if (AudioController* audio = AudioController::Instance())
                audio->PlaySFX(SoundName::stamp, 1, 0);
            if (self->stampIcon) self->stampIcon->gameObject().SetActive(false);
            self->Show();
        })
        .SetLink(gameObject());
}

void StickerItem::PlayBurst(engine::SceneObject& burst) {
    burst.SetActive(true);
    engine::Transform& at = burst.transform();
    engine::DOKill(at);
    at.SetLocalScale({kBurstStartScale, kBurstStartScale, 1});
    engine::DOScale(at, 1.f, kBurstSeconds).SetEase(engine::Ease::OutBack);
    if (auto* fade = burst.GetComponent<engine::CanvasGroup>()) {
        engine::DOKill(*fade);
        // An earlier run leaves alpha at 0. The fade waits 0.3 s and lasts 0.6 s, so it ends 0.3 s
        // after the growth.
        fade->SetAlpha(1);
        engine::DOFade(*fade, 0, kBurstSeconds).SetDelay(kBurstSeconds * 0.5f);
    }
}
