/*
 * Embed writes both the stored list and the `versions` map under the child's variable name, while
 * parents are set separately by ConnectChildren.
 */
#include "variables/EmbedCollection.h"

namespace Mirelo::VariableAsset {

bool EmbedCollection::Embed(std::shared_ptr<Asset> child, int version) {
    if (!child) return false;
    const std::string key = child->getAssetVariableName();
    AssetList& list = Stored();
    auto held = versions.find(key);
    if (held != versions.end()) {
        // With version 3 held, 3 or 2 is refused and 4 replaces it.
        if (held->second >= version) return false;
        std::erase_if(list, [&key](const std::shared_ptr<Asset>& a) {
            return a && a->getAssetVariableName() == key;
        });
    }
    versions[key] = version;
    // A replacement goes to the end of the list, not to its predecessor's place. `key` was taken
    // before this move.
    list.push_back(std::move(child));
    TriggerChange();
    return true;
}

std::shared_ptr<Asset> EmbedCollection::Find(std::string_view variableName) {
    for (const auto& asset : Stored())
        if (asset && asset->getAssetVariableName() == variableName) return asset;
    return nullptr;
}

void EmbedCollection::ConnectChildren() {
    const std::weak_ptr<EmbedCollection> self = weak_from_this();
    if (self.expired()) return;
    for (const auto& asset : Stored())
        if (asset && asset->parentAsset.expired()) asset->parentAsset = self;
}

} // namespace Mirelo::VariableAsset
