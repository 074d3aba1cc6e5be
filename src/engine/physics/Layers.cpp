#include "engine/physics/Layers.h"

#include <array>

namespace engine {

namespace {
// The game turns a layer into its bar layer by parsing these names: keep them exactly. Freed
// pets live on "VFX" and land on "Ground", which nothing else touches.
const std::array<std::string, Layers::kCount>& Table() {
    static const std::array<std::string, Layers::kCount> names = {
        "Default",   "TransparentFX", "Ignore Raycast", "",     "Water",  "UI",   "Bolt",  "Item",
        "BoardHole", "Bar1",          "Bar2",           "Bar3", "Bar4",   "Bar5", "Bar6",  "Bar7",
        "Bar8",      "Bar9",          "Bar10",          "Wall", "Effect", "VFX",  "Ground"};
    return names;
}
} // namespace

int Layers::NameToLayer(std::string_view name) {
    // Without this an empty name would match slot 3.
    if (name.empty()) return -1;
    const auto& names = Table();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Table()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names)
        if (int layer = Layers::NameToLayer(name); layer >= 0)
            mask |= static_cast<int>(1u << layer);
    return mask;
}

} // namespace engine
