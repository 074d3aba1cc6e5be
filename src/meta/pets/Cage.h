#pragma once
// A pet cage on a cage bar: draws the trapped pet behind the bar and tells when the bar has lost
// its last bolt (the pet goes free) and when undo brings the bar back.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

class Bar;
class Character;
struct GroupPet;

class Cage : public engine::Component {
public:
    // The pet sorts this far behind the bar's view.
    static constexpr int kPetSortingOffset = -5;

    // The cage and its pet id, once the bar has been cleared.
    engine::Event<Cage*, const std::string&> OnRescue;
    // A cage with a pet is back on the board.
    engine::Event<Cage*> OnReactive;
    engine::Ref<Bar> targetBar;
    engine::Ref<Character> currentPet;

    const std::string& PetId() const { return petId_; }

    // Remembers the bar, takes the pet id from the group, puts the trapped pet in at `offset`
    // (the piece's pet offset) and listens for the bar being cleared. A missing group leaves an
    // empty cage without a pet id.
    void Init(const GroupPet* groupPet, Bar& bar, engine::Vector2 offset);
    // The group's trapped look as the first child of the bar's view, at `offset` plus the look's
    // own offset, sorting behind the bar, sad. Replaces a pet already there; nothing without a
    // group or a bar.
    void AddPet(const GroupPet* groupPet, engine::Vector3 offset);
    // Raises OnRescue with this cage's pet id.
    void Rescue();

    void OnEnable() override;

private:
    void OnConnectedObjectsChanged(Bar* bar);
    std::string petId_;
};
