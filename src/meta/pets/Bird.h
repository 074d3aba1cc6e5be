#pragma once
// A pet that flies: freed, it flaps ("fly") and floats upwards off the screen.

#include "meta/pets/Character.h"

class Bird : public Character {
public:
    void Release() override;
};

// The pet's behaviour, added as a Bird or a Character by its kind unless it has one already.
Character& CharacterOf(engine::SceneObject& pet, PetType type);
