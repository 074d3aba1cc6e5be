/*
 * Builds a piece handle, left empty when the piece is no component.
 */
#include "gameplay/ILevelObject.h"

LevelObjectRef::LevelObjectRef(ILevelObject* piece)
    : component_(dynamic_cast<engine::Component*>(piece)), piece_(component_ ? piece : nullptr) {}
