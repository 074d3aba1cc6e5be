#pragma once
// The values the game scene gives its play controller: the stage's start time and the developer's
// forced stage. Read from assets/config/scene_values.json:
//   {"targetTime": 120, "force2Level": -1}

#include "engine/core/Result.h"

#include <memory>
#include <string_view>

struct SceneValues {
    // Seconds the first stage of a scene load starts with.
    float targetTime = 120;
    // 0 or more plays that stage index instead of the stored one.
    int force2Level = -1;

    // The values, or the problem naming the file and the field.
    static engine::Result<SceneValues>
    Load(std::string_view relativePath = "config/scene_values.json");
    static engine::Result<SceneValues> FromJson(std::string_view text, std::string_view fileName);
};
