/*
 * Fills a sticker card in three steps: choose the look from the catalogue, pair slots with
 * stickers according to their count, then show and set up the paired slots. Every slot is hidden
 * before the pairing, so a card set up again keeps nothing from its earlier stickers. The pairs
 * hold pointers into the caller's sticker list and live only for the call.
 */
#include "meta/win/CardItem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "meta/GameService.h"
#include "meta/pets/PetConfigAsset.h"
#include "meta/win/StickerItem.h"

void CardItem::Init(const CardRewardConfig& rewardConfig, const std::vector<CardRewardConfig>&,
                    const std::vector<StickerConfig>& stickers, int level) {
    engine::Debug::Log("Init CardItem: {0}, group: {1}, count: {2}", rewardConfig.stickerPet,
                       rewardConfig.group, stickers.size());
    // The card's own catalogue comes first, then the game service's. With neither, the background
    // stays as it is, the default hidden sprite is used and no sticker counts as collected.
    const PetConfigAsset* catalogue = petConfigAsset.get();
    if (!catalogue)
        if (GameService* service = GameService::Instance()) catalogue = service->petConfigAsset();
    engine::SpriteRef hidden = defaultHiddenSticker;
    if (const CardConfig* look =
            catalogue ? catalogue->GetCardConfig(rewardConfig.stickerBackground) : nullptr) {
        if (background) background->sprite = look->background;
        hidden = look->hiddenSticker;
    }

    // Which slot shows which sticker: four fill the first two slots of each row, any other
    // count runs through row 1 and then row 2.
    std::vector<std::pair<StickerItem*, const StickerConfig*>> slots;
    const size_t n = stickers.size();
    auto hideAll = [](const std::vector<engine::Ref<StickerItem>>& row) {
        for (const engine::Ref<StickerItem>& item : row)
            if (item) item->gameObject().SetActive(false);
    };
    hideAll(stickersRow1);
    hideAll(stickersRow2);
    if (n == 4) {
        for (engine::Ref<engine::SceneObject>& row : rows)
            if (row) row->SetActive(true);
        // Stickers 0 and 1 take slots 0 and 1 of the first row, and 2 and 3 the same slots of the
        // second. A row that is too short drops its sticker.
        for (size_t i = 0; i < 4; ++i) {
            const auto& row = i < 2 ? stickersRow1 : stickersRow2;
            if (i % 2 < row.size()) slots.emplace_back(row[i % 2].get(), &stickers[i]);
        }
    } else {
        if (rows[0]) rows[0]->SetActive(true);
        // Four was handled above, so the second row appears here from five stickers on. With three
        // slots per row, five fill three and then two.
        if (rows[1]) rows[1]->SetActive(n > 3);
        std::vector<StickerItem*> sequence;
        // Empty references stay in the sequence, so a missing slot uses up its sticker instead of
        // shifting the later ones; the loop below skips it.
        for (const auto* row : {&stickersRow1, &stickersRow2})
            for (const engine::Ref<StickerItem>& item : *row)
                sequence.push_back(item.get());
        for (size_t i = 0; i < sequence.size() && i < n; ++i)
            slots.emplace_back(sequence[i], &stickers[i]);
    }

    for (auto [item, sticker] : slots) {
        if (!item) continue;
        item->gameObject().SetActive(true);
        const bool collected = catalogue && catalogue->IsStickerCollected(sticker->id, level);
        // The last argument is true just for the sticker this reward config names.
        item->Init(*sticker, hidden, collected, sticker->id == rewardConfig.stickerPet);
    }
}
