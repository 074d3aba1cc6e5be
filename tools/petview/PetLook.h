#pragma once
// A pet look file read for viewing: the parts of each look and its clips.

#include "engine/core/Math.h"
#include "engine/render/AnimationClip.h"

#include <string>
#include <string_view>
#include <vector>

namespace petview {

struct LookPart {
    std::string name;
    std::string sprite;
    std::string parent; // the name of an earlier part; "" for the pet's root
    engine::Vector2 position;
    float rotation = 0;
    engine::Vector2 scale{1, 1};
    int order = 0;
    float alpha = 1;
};

struct Look {
    std::string name; // "trapped" or "released"
    engine::Vector3 scale{1, 1, 1};
    engine::Vector3 offset;
    std::vector<LookPart> parts;
    std::vector<engine::AnimationClip> clips;
    std::vector<std::string> sounds;
};

// Every look of the file in file order. What cannot be read is named once in `problems` and left
// out; what could be read is kept.
std::vector<Look> ReadLooks(std::string_view text, std::string_view source,
                            std::vector<std::string>& problems);

} // namespace petview
