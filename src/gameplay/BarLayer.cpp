/*
 * Converts between bar layers and names through one table in enum order: index i holds the name of
 * value i + 1, so "Bar3" at index 2 is layer 3.
 */
#include "gameplay/BarLayer.h"

#include <array>

namespace {
constexpr std::array<std::string_view, 10> kNames = {"Bar1", "Bar2", "Bar3", "Bar4", "Bar5",
                                                     "Bar6", "Bar7", "Bar8", "Bar9", "Bar10"};
} // namespace

std::optional<BarLayer> ParseBarLayer(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<BarLayer>(i + 1);
    return std::nullopt;
}

std::string_view BarLayerName(BarLayer layer) {
    const int index = static_cast<int>(layer) - 1;
    // A value outside 1 to 10 gives an empty name.
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<size_t>(index)];
}
