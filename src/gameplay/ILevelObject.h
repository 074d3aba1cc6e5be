#pragma once
// What every piece a level document can name offers: the id of the cell that made it and its
// scene object.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <string>

class ILevelObject {
public:
    virtual ~ILevelObject() = default;
    virtual const std::string& xmlObjectId() const = 0;
    virtual void SetXmlObjectId(std::string id) = 0;
    virtual engine::SceneObject& gameObject() const = 0;
};

// A weak handle to a piece: reads as none once the piece's scene object is gone. Every piece is a
// component, so the handle holds the component.
class LevelObjectRef {
public:
    LevelObjectRef() = default;
    LevelObjectRef(ILevelObject* piece);
    ILevelObject* get() const;
    ILevelObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    engine::Ref<engine::Component> component_;
};
