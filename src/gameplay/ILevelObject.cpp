/*
 * Round-trips a piece between its interface and its component type through dynamic casts.
 */
#include "gameplay/ILevelObject.h"

LevelObjectRef::LevelObjectRef(ILevelObject* piece)
    : component_(dynamic_cast<engine::Component*>(piece)) {}

ILevelObject* LevelObjectRef::get() const {
    return dynamic_cast<ILevelObject*>(component_.get());
}
