#pragma once
// How many cages of one pet are still closed in the level.

#include <ostream>
#include <string>

struct PetTargetData {
    std::string petId;
    int number = 0;

    friend bool operator==(const PetTargetData&, const PetTargetData&) = default;
    friend std::ostream& operator<<(std::ostream& out, const PetTargetData& d) {
        return out << d.petId << " x" << d.number;
    }
};
