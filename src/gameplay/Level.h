#pragma once
// The root of a loaded level: finds its undoable pieces, initialises them in name order, switches
// their colliders on once the level has settled, shows and hides it, and keeps the undo history.

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "gameplay/LevelObject.h"

#include <vector>

class Level : public engine::Component {
public:
    static constexpr engine::Vector3 kHiddenPosition{10000, 0, 0};
    static constexpr engine::Vector3 kShownPosition{0, 0.5f, 0};

    std::vector<engine::Ref<LevelObject>> levelObjects;

    virtual void Init();
    virtual engine::Routine DelayedActiveColliders();
    // Every active LevelObject on the root or below it, in hierarchy order.
    void FindLevelObjects();
    void Hide();
    void Show();
    void Record();
    // Starts IUndo on the level.
    void Undo();
    engine::Routine IUndo();
    bool CanUndo() const;
    void HightlightBolts(bool on);
    void FixLevel();
    void Clear() { levelObjects.clear(); }
};
