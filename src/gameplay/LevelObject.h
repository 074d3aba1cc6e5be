#pragma once
// The base of the undoable pieces (bars, bolts, turbines): a list of snapshots, taken back one at a
// time.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "gameplay/History.h"
#include "gameplay/ILevelObject.h"

#include <memory>
#include <string>
#include <vector>

class LevelObject : public engine::Component, public ILevelObject {
public:
    // Raised with the piece when its scene object is destroyed.
    engine::Event<LevelObject*> OnDestroyed;
    // Oldest first; no upper bound.
    std::vector<std::unique_ptr<History>> histories;

    const std::string& xmlObjectId() const override { return xmlObjectId_; }
    void SetXmlObjectId(std::string id) override { xmlObjectId_ = std::move(id); }
    engine::SceneObject& gameObject() const override { return Component::gameObject(); }

    virtual void Init() {}
    virtual void UpdateCollisions() {}
    virtual void ActiveCollider() {}
    // World position, world rotation and local scale.
    virtual std::unique_ptr<History> CreateHistory();
    virtual void Record();
    // Applies and drops the newest snapshot; logs "Undo: {0} count: {1}".
    virtual void Undo();
    virtual void OnAfterUndo() {}
    // Restores the transform and stops a body on the object.
    virtual void ApplyHistory(const History& history);

    bool CanUndo() const { return !histories.empty(); }

    void OnDestroy() override;

protected:
    // Fills the transform fields of a snapshot made by a subclass.
    void FillTransform(History& history) const;

private:
    std::string xmlObjectId_;
};
