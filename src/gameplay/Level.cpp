/*
 * Drives the pieces under one root as a group, through handles that are checked before use so that
 * a destroyed piece is skipped. Init collects and sorts them, then leaves collider activation to a
 * delayed routine. Record and Undo run over the same list, which keeps the pieces' snapshots in
 * step.
 */
#include "gameplay/Level.h"

#include "gameplay/Bar.h"
#include "gameplay/Bolt.h"

#include <algorithm>

using engine::Ref;

void Level::Init() {
    // Hidden before the search, which returns active pieces only, so anything under "Board" stays
    // out of the list.
    if (engine::Transform* board = transform().Find("Board")) board->gameObject().SetActive(false);
    FindLevelObjects();
    // Names compare as text, so "Bar10" comes before "Bar2"; equal names keep their hierarchy
    // order.
    std::stable_sort(
        levelObjects.begin(), levelObjects.end(),
        [](const Ref<LevelObject>& a, const Ref<LevelObject>& b) { return a->name() < b->name(); });
    for (const Ref<LevelObject>& piece : levelObjects)
        if (piece) piece->Init();
    StartRoutine(DelayedActiveColliders());
}

engine::Routine Level::DelayedActiveColliders() {
    co_await engine::WaitForSeconds{0.1f};
    for (const Ref<LevelObject>& piece : levelObjects)
        if (piece) piece->UpdateCollisions();
    // Every piece has updated its collisions before the first collider goes live.
    co_await engine::EndOfFrame{};
    for (const Ref<LevelObject>& piece : levelObjects)
        if (piece) piece->ActiveCollider();
}

void Level::FindLevelObjects() {
    levelObjects.clear();
    for (LevelObject* piece : gameObject().GetComponentsInChildren<LevelObject>())
        levelObjects.emplace_back(piece);
}

void Level::Hide() {
    transform().SetPosition(kHiddenPosition);
}

void Level::Show() {
    transform().SetPosition(kShownPosition);
}

void Level::Record() {
    for (const Ref<LevelObject>& piece : levelObjects)
        if (piece) piece->Record();
}

void Level::Undo() {
    StartRoutine(IUndo());
}

engine::Routine Level::IUndo() {
    for (const Ref<LevelObject>& piece : levelObjects)
        if (piece) piece->Undo();
    co_await engine::WaitForSeconds{0.1f};
    for (const Ref<LevelObject>& piece : levelObjects)
        if (piece) piece->OnAfterUndo();
}

bool Level::CanUndo() const {
    return std::any_of(levelObjects.begin(), levelObjects.end(),
                       [](const Ref<LevelObject>& piece) { return piece && piece->CanUndo(); });
}

void Level::HightlightBolts(bool on) {
    for (Bolt* bolt : gameObject().GetComponentsInChildren<Bolt>())
        bolt->Hightlight(on);
}

void Level::FixLevel() {
    FindLevelObjects();
    for (const Ref<LevelObject>& piece : levelObjects)
        if (Bar* bar = dynamic_cast<Bar*>(piece.get())) bar->FixLayerFromView();
}
