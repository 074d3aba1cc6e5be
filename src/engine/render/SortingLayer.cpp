/*
 * Keeps the fixed table of sorting layers and answers lookups by name or id with a linear search
 * over it. An id only identifies a layer; its separate value sets the drawing order, so
 * "Background" has id 1 yet sorts at -1, before "Default" at 0.
 */
#include "engine/render/SortingLayer.h"

#include <array>

namespace engine {
namespace {

struct LayerEntry {
    int id;
    std::string name;
    int value;
};

const std::array<LayerEntry, 4>& Table() {
    static const std::array<LayerEntry, 4> layers = {{
        {SortingLayer::kDefaultId, "Default", 0},
        {1, "Background", -1},
        {2, "Foreground", 1},
        {3, "UI", 2},
    }};
    return layers;
}

const LayerEntry* Find(int id) {
    for (const LayerEntry& e : Table())
        if (e.id == id) return &e;
    return nullptr;
}

} // namespace

int SortingLayer::NameToID(std::string_view name) {
    for (const LayerEntry& e : Table())
        if (e.name == name) return e.id;
    return kDefaultId;
}

const std::string& SortingLayer::IDToName(int id) {
    // Static because the function returns a reference, which must outlive the call for unknown ids
    // too.
    static const std::string none;
    const LayerEntry* e = Find(id);
    return e ? e->name : none;
}

int SortingLayer::GetLayerValueFromID(int id) {
    const LayerEntry* e = Find(id);
    // The fallback 0 equals the value of "Default" in the table; change both together.
    return e ? e->value : 0;
}

bool SortingLayer::IsValid(int id) {
    return Find(id) != nullptr;
}

} // namespace engine
