// A card-reward sheet as the pet catalogue reads it: the table by header into card rewards (with
// their reward texts), the same text as a table of every field type, and as key/value pairs.

#include "FuzzSupport.h"
#include "SheetRow.h"
#include "level/TinyReader.h"
#include "meta/pets/PetConfigAsset.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view text = fuzz::Text(data, size);
    PetConfigAsset catalogue;
    if (catalogue.ParseCardConfig(text)) {
        (void)PetConfigAsset::CheckCardRewards(catalogue.cardRewardConfigs);
        for (const CardRewardConfig& row : catalogue.cardRewardConfigs) {
            (void)catalogue.GetCardRewardConfig(row.level);
            (void)catalogue.IsStickerCollected(row.stickerPet, row.level);
        }
    } else if (!catalogue.cardRewardConfigs.empty()) {
        std::abort();
    }
    const auto rows = TinyReader::Load<fuzz::SheetRow>(text);
    if (!rows && !text.empty()) std::abort();
    for (const TinyReader::KeyValue& pair : TinyReader::GetHorizontalData(text, '\t'))
        if (pair.key.empty() || pair.value.empty()) std::abort();
    return 0;
}
