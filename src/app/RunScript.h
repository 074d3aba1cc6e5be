#pragma once
// What the command line adds to a run besides the game: an end after some seconds, and the taps
// and screens scripted for a screenshot.

#include "app/Options.h"

#include <functional>
#include <vector>

namespace engine {
class Engine;
}

using SceneSetUp = std::function<void(engine::Engine&)>;

// What sets up the scene a run starts from.
SceneSetUp SetUpOf(StartScene scene);
// The same, with what the command line gives the designer tools (the document, the folder).
SceneSetUp SetUpOf(const AppOptions& options);

// Ends the run once `seconds` of real time have passed since the engine started, whatever scenes
// load in between.
void AddQuitTimer(engine::Engine& engine, double seconds);

// Taps and opens screens on their frames, counted from the next frame, across scene loads.
void AddScriptedInput(engine::Engine& engine, const std::vector<ScriptedTap>& taps,
                      const std::vector<ScriptedScreen>& opened);
