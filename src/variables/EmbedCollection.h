#pragma once
// Assets kept inside one collection asset, each with a version: a newer version of an embedded
// asset replaces the one held, an older one is ignored. The collection is its children's parent.

#include "variables/ConfigAsset.h"

#include <map>
#include <memory>
#include <string>

namespace Mirelo::VariableAsset {

class EmbedCollection : public AssetT<AssetList>,
                        public IParentAsset,
                        public std::enable_shared_from_this<EmbedCollection> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/Game/Embed Collection";
    using AssetT::AssetT;
    // The version of each embedded asset, by variable name.
    std::map<std::string, int> versions;

    // Adds `child`, or replaces the asset of the same variable name when `version` is newer;
    // false when an asset of that name at the same or a newer version is already held.
    bool Embed(std::shared_ptr<Asset> child, int version);
    // The embedded asset of that variable name; none when there is none.
    std::shared_ptr<Asset> Find(std::string_view variableName);
    // Makes this collection the parent of every embedded asset that has none.
    void ConnectChildren() override;
};

} // namespace Mirelo::VariableAsset
