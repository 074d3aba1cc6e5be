#pragma once
// Turns the editor's placed objects into a playable level of the pieces the level builder makes
// (bars, bolts hinged to the bars under them with a hole mask cut into each, board holes, keys),
// as children of the creator's own object.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <vector>

class Bar;
class BarConfigAsset;
class Bolt;
class LevelEditorManager;
class LevelEditorObject;

class LevelEditorCreator : public engine::Component {
public:
    // How far around a generated bolt its bars are looked for.
    static constexpr float kJointRadius = 0.14f;
    // How far around a generated bolt CheckHingeJoints looks.
    static constexpr float kCheckJointRadius = 0.3f;

    engine::Ref<LevelEditorManager> manager;
    engine::Template barTemplate, boltTemplate, boardHoleTemplate, holeMaskTemplate, keyTemplate;
    // The layer colours and piece ids of the generated bars.
    std::shared_ptr<BarConfigAsset> barConfigAsset;
    std::vector<engine::Ref<Bolt>> listBolt;
    std::vector<engine::Ref<Bar>> listBar;

    // Builds the level of `gameObjects` in their order; takes two frames.
    engine::Routine Create(std::vector<engine::Ref<LevelEditorObject>> gameObjects);
    // Every generated piece goes: all children but the first, which the creator keeps.
    void Clear();
    // Adds, for each generated bolt, a hinge joint to every bar within kCheckJointRadius and
    // registers the bolt with that bar.
    void CheckHingeJoints();

    // A creator with the game's piece templates and the shipped piece table, and a first child
    // "Origin" that clearing keeps.
    static engine::Template Template();
};
