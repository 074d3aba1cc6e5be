// What one tap on the board does: toggle a turbine, pick up, put down or unscrew a bolt, or screw
// the picked-up bolt into a free hole; while a tutorial runs, only the pieces it points at.

#include "gameplay/GameManager.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsUtils.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/Level.h"
#include "gameplay/RefusalShake.h"
#include "gameplay/Turbine.h"
#include "gameplay/TutorialController.h"
#include "gui/SoundName.h"
#include "meta/DevTool.h"
#include "meta/GameService.h"
#include "meta/GameplayDevTool.h"

namespace {

constexpr int kBoltLayer = 6;
constexpr int kBoardHoleLayer = 8;
// The developer's touch marker, scaled by this times the tap radius override, covers the tap
// circle (this size without an override).
constexpr float kDebugTouchScale = 2;

// A hole is blocked when a bar over it has no hole of its own right there.
bool IsBlockedByBars(const BoardHole& hole) {
    const engine::Vector3 at = hole.transform().position();
    for (Bar* bar : engine::PhysicsUtils::GetCircleCast<Bar>(
             {at.x, at.y}, BoardHole::OVERLAP_CHECK_SIZE, false)) {
        bool matched = false;
        for (const engine::Ref<engine::SceneObject>& marker : bar->holes) {
            if (!marker) continue;
            if (engine::Vector3::Distance(marker->transform().position(), at) <=
                BoardHole::OVERLAP_CHECK_DISTANCE) {
                matched = true;
                break;
            }
        }
        // One unmatched bar is enough, however many others line up; a bar whose markers are all
        // gone counts as unmatched.
        if (!matched) return true;
    }
    return false;
}

// What a tap's circle covers: the first bolt (or turbine, a bolt-layer piece without a bolt) and
// the first board hole.
struct TapTargets {
    Bolt* bolt = nullptr;
    Turbine* turbine = nullptr;
    BoardHole* hole = nullptr;
};

// Takes the colliders in the order the query gave them. Bolt and turbine can both be filled when
// the turbine's collider came first; HandleTap settles that by asking for the turbine first.
TapTargets FindTapTargets(const std::vector<engine::Collider2D*>& colliders) {
    TapTargets hit;
    for (engine::Collider2D* collider : colliders) {
        const engine::SceneObject& object = collider->gameObject();
        if (object.layer() == kBoltLayer) {
            if (hit.bolt) continue;
            hit.bolt = object.GetComponentInParent<Bolt>();
            if (!hit.bolt) hit.turbine = object.GetComponentInParent<Turbine>();
        } else if (object.layer() == kBoardHoleLayer && !hit.hole) {
            hit.hole = object.GetComponentInParent<BoardHole>();
        }
    }
    return hit;
}

} // namespace

// The board point comes from the ray's origin alone; its direction is unused. The effects play for
// each tap that gets past the camera check, even one that hits nothing or is refused later.
void GameManager::HandleTap() {
    engine::Camera* camera = _camera.get();
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    const engine::Vector2 point{ray.origin.x, ray.origin.y};
    const std::vector<engine::Collider2D*> colliders =
        engine::Physics2D::OverlapCircleAll(point, TouchRadius());
    ShowTapEffects(point);
    const TapTargets hit = FindTapTargets(colliders);
    // One tap acts on one target. When the circle covers both a bolt and a hole, the bolt wins, so
    // a hole is reached only when no bolt or turbine is covered.
    if (hit.turbine)
        TapTurbine(*hit.turbine);
    else if (hit.bolt)
        TapBolt(*hit.bolt);
    else if (hit.hole)
        TapHole(*hit.hole);
    else
        DeselectCurrentBolt();
}

void GameManager::ShowTapEffects(engine::Vector2 point) {
    SpawnEffect(tapPool_.get(), {point.x, point.y, 0});
    if (!GameplayDevTool::DebugTouch()) return;
    if (engine::SceneObject* marker = SpawnEffect(debugTouchPool_.get(), {point.x, point.y, 0})) {
        const float size = kDebugTouchScale * DevTool::TouchSize().value_or(1);
        marker->transform().SetLocalScale({size, size, 1});
        marker->SetActive(true);
    }
}

// The check runs whenever a controller exists, not just while IsTutorial() is true, so ValidSelect
// also decides once the tutorial has completed.
void GameManager::TapTurbine(Turbine& turbine) {
    TutorialController* tutorial = tutorialController.get();
    if (!tutorial || tutorial->ValidSelect(turbine))
        turbine.ToggleActive();
    else
        engine::Debug::LogWarning("skip click");
}

// The order matters: a tap the tutorial refuses gives no haptic, a locked bolt only shakes and
// leaves unscrew mode on, and an armed unscrew takes the tap before it can change the selection.
void GameManager::TapBolt(Bolt& bolt) {
    if (IsTutorial() && !TutorialAllowsBolt(bolt)) return;
    GameService::DoHaptic();
    if (bolt.Locked) {
        RefusalShake::Begin(bolt.gameObject());
        return;
    }
    if (unsrcew) {
        UnscrewBolt(bolt);
        return;
    }
    ToggleBoltSelection(bolt);
    // SelectedBolt is empty when the tap put the bolt down, so the tutorial hears only of a
    // pick-up.
    if (IsTutorial() && SelectedBolt) tutorialController->SelectBolt();
}

// Dereferences the controller unchecked, so call it only when IsTutorial() is true. While the
// tutorial's own SelectedBolt is set, every bolt is refused, the picked-up one included.
bool GameManager::TutorialAllowsBolt(Bolt& bolt) {
    TutorialController& tutorial = *tutorialController;
    if (tutorial.SelectedBolt) {
        engine::Debug::LogWarning("SelectedBolt waiting select hole");
        return false;
    }
    if (!tutorial.ValidSelect(bolt)) {
        engine::Debug::LogWarning("Select difference bolt => skip click");
        return false;
    }
    return true;
}

void GameManager::UnscrewBolt(Bolt& bolt) {
    PlaySFX(SoundName::unscrew);
    engine::Destroy(bolt.gameObject());
    // One armed use removes one bolt; the next bolt tap selects again.
    unsrcew = false;
    if (Level* live = level.get()) live->HightlightBolts(false);
}

void GameManager::ToggleBoltSelection(Bolt& bolt) {
    Bolt* picked = SelectedBolt.get();
    if (!picked) {
        PlaySFX(SoundName::select_bolt);
        bolt.Select();
        SelectedBolt = &bolt;
    } else if (picked == &bolt) {
        PlaySFX(SoundName::select_bolt);
        bolt.Deselect();
        SelectedBolt.reset();
    } else {
        // Swapping puts the old bolt down before the new one is selected, so at most one stays
        // picked up; this path plays no sound.
        picked->Deselect();
        bolt.Select();
        SelectedBolt = &bolt;
    }
}

void GameManager::TapHole(BoardHole& hole) {
    if (IsTutorial()) {
        if (!TutorialAllowsHole(hole)) return;
        tutorialController->NextStep();
    }
    GameService::DoHaptic();
    hole.ShowDebugTouch();
    const bool blocked = IsBlockedByBars(hole);
    engine::Debug::Log("hole.checkIfCollidingWithBars() --> {}", blocked ? "True" : "False");
    // A reward hole is served even under a bar or when locked. Blocking is tested before the lock,
    // so a hole that is both plays the stuck sound.
    if (hole.Reward) {
        hole.RewardHole();
    } else if (blocked) {
        PlaySFX(SoundName::stuck);
        ShakeRefusedHole(hole);
    } else if (hole.Locked) {
        ShakeRefusedHole(hole);
    } else {
        ScrewSelectedBoltInto(hole);
    }
    // A refused bolt is put down here. After a screw SelectedBolt is already empty, so nothing is
    // left to deselect.
    DeselectCurrentBolt();
}

bool GameManager::TutorialAllowsHole(BoardHole& hole) {
    TutorialController& tutorial = *tutorialController;
    if (!tutorial.SelectedBolt) {
        engine::Debug::LogWarning("not select bolt yet");
        return false;
    }
    if (!tutorial.ValidSelect(hole)) {
        engine::Debug::LogWarning("Select difference hole => skip click");
        return false;
    }
    return true;
}

void GameManager::ScrewSelectedBoltInto(BoardHole& hole) {
    Bolt* picked = SelectedBolt.get();
    if (!picked) return;
    // The snapshot must be taken before the bolt moves, or undo would bring back the new place
    // instead of the old one. The return above keeps a tap without a picked-up bolt out of the
    // history.
    Record();
    picked->Screw(&hole, [] { PlaySFX(SoundName::place_bolt); });
    SelectedBolt.reset();
}

// Runs before TapHole deselects, since it needs SelectedBolt to find the bolt to shake.
void GameManager::ShakeRefusedHole(BoardHole& hole) {
    RefusalShake::Begin(hole.gameObject());
    if (Bolt* picked = SelectedBolt.get()) RefusalShake::Begin(picked->gameObject());
}
