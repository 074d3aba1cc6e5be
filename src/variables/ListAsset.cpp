#include "variables/ListAsset.h"

namespace Mirelo::VariableAsset {

uint64_t ListStringAsset::TextsHash() {
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    for (const std::string& text : Stored()) {
        for (char c : text)
            mix(static_cast<unsigned char>(c));
        // Keeps ["ab", "c"] apart from ["a", "bc"].
        mix(0);
    }
    return h;
}

} // namespace Mirelo::VariableAsset
