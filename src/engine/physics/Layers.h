#pragma once
// The project's layer table and layer-mask helpers: Layers::NameToLayer("Bar3") == 11,
// LayerMask::GetMask({"Bolt", "Item"}) == (1 << 6) | (1 << 7).

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    // -1 for a name that is not in the table.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static const std::string& LayerToName(int layer);
};

// Every layer but "Ignore Raycast": what queries look at unless told otherwise.
constexpr int kDefaultRaycastLayers = ~(1 << Layers::kIgnoreRaycast);
constexpr int kAllLayers = ~0;

// A set of layers as bits; converts to and from int like the plain masks queries take.
struct LayerMask {
    int value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < Layers::kCount && ((value >> layer) & 1) != 0;
    }
    // Unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int NameToLayer(std::string_view name) { return Layers::NameToLayer(name); }
    static const std::string& LayerToName(int layer) { return Layers::LayerToName(layer); }
};

} // namespace engine
