#pragma once
// What every piece a level document can name offers: the id of the cell that made it and its
// scene object.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <concepts>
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
    // A piece of a known kind: both sides of it without a cast at run time.
    template <class Piece>
    requires std::derived_from<Piece, engine::Component> && std::derived_from<Piece, ILevelObject>
    LevelObjectRef(Piece* piece) : component_(piece), piece_(piece) {}
    ILevelObject* get() const { return component_.get() ? piece_ : nullptr; }
    ILevelObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    engine::Ref<engine::Component> component_;
    // The same object as component_, kept so that reading it needs no cross cast.
    ILevelObject* piece_ = nullptr;
};
