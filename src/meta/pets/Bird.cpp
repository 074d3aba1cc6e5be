/*
 * Plays "fly" for a freed bird; CharacterOf returns an existing Character unchanged, whatever type
 * is asked for.
 */
#include "meta/pets/Bird.h"

#include "engine/core/SceneObject.h"

void Bird::Release() {
    Play(FindClip("fly"));
}

Character& CharacterOf(engine::SceneObject& pet, PetType type) {
    if (Character* character = pet.GetComponent<Character>()) return *character;
    if (type == PetType::Bird) return pet.AddComponent<Bird>();
    return pet.AddComponent<Character>();
}
