#pragma once
// A pet that flies: freed, it flaps ("fly") and floats upwards off the screen.

#include "meta/pets/Character.h"

class Bird : public Character {
public:
    void Release() override;
};
