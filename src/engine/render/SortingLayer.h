#pragma once
// The project's sorting layers, drawn lowest value first: "Background", "Default", "Foreground",
// "UI". Renderers and sorting groups hold a layer's id; an unknown name or id is "Default".

#include <string>
#include <string_view>

namespace engine {

class SortingLayer {
public:
    static constexpr int kDefaultId = 0;
    // The id of a layer by name; "Default" (0) for an unknown name.
    static int NameToID(std::string_view name);
    // "" for an unknown id.
    static const std::string& IDToName(int id);
    // The layer's place in the drawing order; an unknown id sorts as "Default".
    static int GetLayerValueFromID(int id);
    static bool IsValid(int id);
};

} // namespace engine
