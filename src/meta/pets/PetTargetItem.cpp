/*
 * Shows one target's icon and count, with Init and SetNumber both ending in SetChecked so that
 * number and tick are not visible together.
 */
#include "meta/pets/PetTargetItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

void PetTargetItem::Init(std::string id, engine::SpriteRef sprite, int number) {
    petId = std::move(id);
    if (engine::Image* image = icon.get()) image->sprite = std::move(sprite);
    SetNumber(number);
}

void PetTargetItem::SetNumber(int number) {
    if (engine::Text* text = numberText.get()) text->text = fmt::format("x{0}", number);
    // A count of 3 leaves "x3" visible; 0 or a negative one brings the tick.
    SetChecked(number <= 0);
}

void PetTargetItem::SetChecked(bool checked) {
    if (engine::SceneObject* tick = chekedIcon.get()) tick->SetActive(checked);
    if (engine::Text* text = numberText.get()) text->gameObject().SetActive(!checked);
}
