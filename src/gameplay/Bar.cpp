/*
 * Runs a plank through play: bolts register as its holders, physics contacts become sounds,
 * effects, pickups and small sideways pushes, and undo restores its saved state. Removing a bolt,
 * by call or through its destroy event, starts a countdown that LateUpdate runs down before
 * CheckClearConnected decides whether a cage has lost its last holder. Colour follows the view's
 * physics layer and collision filtering the bar's own; FixLayerFromView makes the two the same.
 * ActiveCollider makes the bar solid and simulated, and the centre-of-mass mark later picks the
 * direction of the contact push.
 */
#include "gameplay/Bar.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/CollectableItem.h"
#include "gameplay/GameManager.h"
#include "gameplay/PieceTemplates.h"
#include "gameplay/Turbine.h"
#include "gui/AudioController.h"
#include "gui/SoundName.h"
#include "level/BarConfigAsset.h"
#include "level/IgnoreCase.h"

#include <algorithm>
#include <fmt/format.h>

using namespace engine;

namespace {

// Both ends of this layer range are included when DisableCollisionWithOtherBars walks it.
constexpr int kFirstBarPhysicsLayer = 9;
constexpr int kLastBarPhysicsLayer = 18;
// A plain plank leans this far off centre, towards the nearer side of the board.
constexpr float kPlainBarCenterShift = 0.025f;
// Real seconds after Awake during which touched items are left uncollected.
constexpr float kItemQuietTime = 0.5f;

// Silent when there is no audio controller, so callers need no check.
void PlaySound(std::string_view name) {
    if (AudioController* audio = AudioController::Instance()) audio->PlaySFX(name, 1, 0);
}

} // namespace

BarLayer Bar::LayerToBarLayer(std::string_view layerName) {
    return ParseBarLayer(layerName).value_or(BarLayer::Bar1);
}

// The fallback is stored on first use, so a later change of sprite does not change the id.
const std::string& Bar::PieceConfigId() {
    if (pieceConfigId.empty()) {
        SpriteRenderer* renderer = view.get();
        pieceConfigId = renderer && renderer->sprite ? renderer->sprite->name() : "Bar";
    }
    return pieceConfigId;
}

void Bar::AddConnectedObject(LevelObject* piece) {
    AddConnectedObject(dynamic_cast<Bolt*>(piece));
}

void Bar::AddConnectedObject(Bolt* bolt) {
    if (!bolt) return;
    // A bolt added twice must stay one entry with one subscription; a second entry would subscribe
    // to OnDestroyed again.
    const bool known = std::any_of(connected_.begin(), connected_.end(),
                                   [bolt](const Ref<LevelObject>& c) { return c.get() == bolt; });
    if (!known) {
        // A bar is held by a bolt or two, seldom more.
        if (connected_.empty()) connected_.reserve(2);
        connected_.emplace_back(bolt);
        bolt->OnDestroyed.Add(*this, [this](LevelObject* gone) { RemoveConnectedObject(gone); });
    }
    // The names are walked only when plain logging is wanted.
    if (!engine::Log::Wanted(LogLevel::Log)) return;
    Debug::Log("AddConnectedBolt: {}", connected_.size());
    for (const Ref<LevelObject>& c : connected_)
        if (c) Debug::Log("{}", c->name());
}

void Bar::RemoveConnectedObject(LevelObject* piece) {
    // Dropping the subscription first keeps a bolt removed by a direct call from coming back here
    // when it is destroyed later.
    if (piece) piece->OnDestroyed.Remove(*this);
    // A bolt being destroyed may already read as gone through its handle.
    std::erase_if(connected_,
                  [piece](const Ref<LevelObject>& c) { return !c || c.get() == piece; });
    Debug::Log("RemoveConnectedBolt: {}", connected_.size());
    // The first LateUpdate takes this from 2 to 1, the second to 0 and runs the check. Another
    // removal in between starts the count again at 2.
    delayCheckClearConnected = 2;
}

void Bar::SetIsCage(bool cage) {
    isCage = cage;
    if (Rigidbody2D* body = physicBody.get())
        body->SetBodyType(cage ? RigidbodyType2D::Static : RigidbodyType2D::Dynamic);
}

// The colour is looked up from the view's layer, not from barLayer, so changing barLayer alone
// recolours nothing.
void Bar::RefreshColor() {
    if (useCustomColor || !barConfigAsset) return;
    SpriteRenderer* renderer = view.get();
    if (!renderer) return;
    const BarLayer layer = LayerToBarLayer(Layers::LayerToName(renderer->gameObject().layer()));
    const BarDefine* define = barConfigAsset->GetBarDefine(layer);
    if (!define) return;
    renderer->color = define->color;
    for (const Ref<SceneObject>& hole : holes)
        if (SpriteRenderer* rim = hole ? PieceTemplates::RimOf(*hole) : nullptr)
            rim->color = define->color;
}

void Bar::FixLayerFromView() {
    SpriteRenderer* renderer = view.get();
    if (!renderer) return;
    const int layer = renderer->gameObject().layer();
    barLayer = LayerToBarLayer(Layers::LayerToName(layer));
    // The bar's own object takes the view's layer because DisableCollisionWithOtherBars reads the
    // layer from there.
    gameObject().SetLayer(layer);
    RefreshColor();
}

void Bar::SetTrigger(bool isTrigger) {
    if (PolygonCollider2D* polygon = polygonCollider.get()) polygon->SetIsTrigger(isTrigger);
    if (CircleCollider2D* circle = cicleCollider.get()) circle->SetIsTrigger(isTrigger);
}

void Bar::Center() {
    UpdateCenterOfMass(Vector3::zero());
}

void Bar::CenterLeft() {
    UpdateCenterOfMass({-kPlainBarCenterShift, 0, 0});
}

void Bar::CenterRight() {
    UpdateCenterOfMass({kPlainBarCenterShift, 0, 0});
}

// The offset is in world axes and is measured from the bar's position, so repeated calls do not
// add up and a turned bar still leans sideways on the board. For an unscaled bar turned 90 degrees
// anticlockwise, an offset of (0.025, 0, 0) becomes (0, -0.025, 0) in its own space. A bar without
// a mark is left alone.
void Bar::UpdateCenterOfMass(Vector3 offset) {
    if (!centerOfMass) return;
    const Vector3 local = transform().InverseTransformPoint(transform().position() + offset);
    centerOfMass = local;
    if (Rigidbody2D* body = physicBody.get()) body->SetCenterOfMass({local.x, local.y});
}

void Bar::AddTurbine(Turbine* turbine) {
    if (turbine) turbines.emplace_back(turbine);
}

void Bar::OnTurbineActiveChanged() {
    // A turbine that is gone counts as on, so it cannot hold the others back.
    const bool allOn = std::all_of(turbines.begin(), turbines.end(),
                                   [](const Ref<Turbine>& t) { return !t || t->isActive; });
    for (const Ref<Turbine>& turbine : turbines) {
        if (!turbine) continue;
        if (allOn)
            turbine->PullOn(physicBody.get());
        else
            turbine->PullOff();
    }
}

void Bar::Init() {
    LevelObject::Init();
    forceCount = 0;
    RefreshColor();
}

void Bar::UpdateCollisions() {
    DisableCollisionWithOtherBars();
}

// The setting belongs to pairs of layers, so it affects whatever else lies on them. A bar on layer
// 11 ignores 9, 10 and 12 to 18; layer 11 against itself is not touched.
void Bar::DisableCollisionWithOtherBars() {
    const int own = gameObject().layer();
    for (int layer = kFirstBarPhysicsLayer; layer <= kLastBarPhysicsLayer; ++layer)
        if (layer != own) Physics2D::IgnoreLayerCollision(own, layer, true);
}

void Bar::ActiveCollider() {
    LevelObject::ActiveCollider();
    SetTrigger(false);
    Rigidbody2D* body = physicBody.get();
    if (body) body->SetSimulated(true);
    if (!centerOfMass) return;
    const Vector3 local = *centerOfMass;
    // Compares the squared length, so a mark within 0.00001 of the origin counts as not authored.
    if (local.sqrMagnitude() < 1e-10f) {
        // No authored centre: a plain plank gets the small outward lean, other shapes keep the
        // physics engine's own centre.
        if (!EqualsIgnoreCase(PieceConfigId(), "Bar")) return;
        const Vector3 at = transform().position();
        // A plank at x = -1.2 gets its mark at -1.225, one at 0 or more is shifted to the right.
        const float shift = at.x >= 0 ? kPlainBarCenterShift : -kPlainBarCenterShift;
        centerOfMass = transform().InverseTransformPoint({at.x + shift, at.y, at.z});
        return;
    }
    if (body) body->SetCenterOfMass({local.x, local.y});
}

std::unique_ptr<History> Bar::CreateHistory() {
    auto history = std::make_unique<BarHistory>();
    FillTransform(*history);
    history->screwed = screwed;
    // Only a cage is switched off when cleared, so only a cage records this. ApplyHistory matches
    // the same two words and leaves the object as it is for other text.
    if (isCage) history->state = gameObject().activeSelf() ? "active" : "inactive";
    return history;
}

void Bar::ApplyHistory(const History& history) {
    LevelObject::ApplyHistory(history);
    if (const auto* barHistory = dynamic_cast<const BarHistory*>(&history))
        screwed = barHistory->screwed;
    if (history.state == "active" && !gameObject().activeSelf())
        gameObject().SetActive(true);
    else if (history.state == "inactive" && gameObject().activeSelf())
        gameObject().SetActive(false);
}

void Bar::Undo() {
    LevelObject::Undo();
    // Physics must not move the bar while it is being put back; OnAfterUndo turns simulation on
    // again.
    if (Rigidbody2D* body = physicBody.get()) body->SetSimulated(false);
}

void Bar::OnAfterUndo() {
    LevelObject::OnAfterUndo();
    if (Rigidbody2D* body = physicBody.get()) body->SetSimulated(true);
}

void Bar::Awake() {
    lastTimePlaySound = Time::realtimeSinceStartup();
    activeTime = lastTimePlaySound;
}

void Bar::LateUpdate() {
    if (delayCheckClearConnected <= 0) return;
    if (--delayCheckClearConnected == 0) CheckClearConnected();
}

void Bar::CheckClearConnected() {
    if (!screwed) return;
    // Bolts already being destroyed count as gone even while their handles still read. A bar that
    // is not a cage gets this tidying and nothing more.
    std::erase_if(connected_, [](const Ref<LevelObject>& c) { return !c || c->IsDestroying(); });
    if (!connected_.empty() || !isCage) return;
    gameObject().SetActive(false);
    // Cleared before the event so listeners see the final state, and so a later check returns
    // early instead of raising it again.
    screwed = false;
    OnCleared.Invoke(this);
}

void Bar::OnTriggerEnter2D(Collider2D& other) {
    if (other.CompareTag("Wall")) {
        screwed = false;
        if (GameManager* manager = GameManager::instance.get())
            manager->ShowFXPieceDrop(transform().position());
    } else if (other.CompareTag("Item")) {
        CollectItem(other);
    } else if (other.CompareTag("Key")) {
        CollectKey(other);
    }
}

void Bar::CollectItem(Collider2D& other) {
    if (Time::realtimeSinceStartup() - activeTime < kItemQuietTime) return;
    auto* item = other.GetComponent<CollectableItem>();
    if (!item) {
        other.gameObject().SetActive(false);
        return;
    }
    if (item->IsCollected()) return;
    // Items other than time items are collected with no target and no action.
    Transform* target = nullptr;
    std::function<void()> action;
    GameManager* manager = GameManager::instance.get();
    if (dynamic_cast<TimeItem*>(item) && manager) {
        PlaySound(SoundName::time_item);
        if (SceneObject* flyTo = manager->timerFlyTarget.get()) target = &flyTo->transform();
        // Holds a handle instead of a plain pointer, so nothing happens if the manager is gone
        // when the action runs.
        action = [controller = Ref<GameManager>(manager)] {
            if (controller) controller->AddTime(TimeItem::kAddedSeconds);
        };
    }
    item->Collect(target, std::move(action));
}

void Bar::CollectKey(Collider2D& other) {
    PlaySound(SoundName::lock_and_key);
    Key* key = other.GetComponent<Key>();
    if (!key) {
        other.gameObject().SetActive(false);
        return;
    }
    if (key->IsCollected()) return;
    // Bolts come before holes, so a locked hole is considered only when no bolt is locked. One key
    // serves one lock, and with nothing locked it stays uncollected.
    for (Bolt* bolt : FindObjectsOfType<Bolt>()) {
        if (!bolt->Locked) continue;
        key->Collect(&bolt->transform(), [locked = Ref<Bolt>(bolt)] {
            if (locked) locked->Unlock();
        });
        return;
    }
    for (BoardHole* hole : FindObjectsOfType<BoardHole>()) {
        if (!hole->Locked) continue;
        hole->Unlock();
        key->Collect(&hole->transform(), [locked = Ref<BoardHole>(hole)] {
            if (locked) locked->Unlock();
        });
        return;
    }
}

void Bar::OnCollisionEnter2D(const Collision2D& collision) {
    const SceneObject& other = collision.gameObject();
    if (!other.CompareTag("Bolt") && !other.CompareTag("Bar")) return;
    const float now = Time::realtimeSinceStartup();
    // A bar woken at 10.0 is quiet until past 12.0; after a sound at 12.1 the next needs more than
    // 12.35. The impact effect shares this gate, the push below does not.
    if (now - lastTimePlaySound > kContactSoundInterval && now - activeTime > kQuietAfterCreation) {
        PlaySound(fmt::format("{0}{1}", SoundName::piece_touch,
                              gameObject().engine().random().Range(1, 5)));
        lastTimePlaySound = now;
        if (GameManager* manager = GameManager::instance.get();
            manager && !collision.contacts.empty())
            manager->ShowFXImpact(collision.contacts.front().point);
    }
    // Touching a different collider starts a new allowance of pushes, so going from A to B and
    // back to A counts from zero again.
    if (lastCollision.get() != collision.collider) {
        forceCount = 0;
        lastCollision = collision.collider;
    }
    Rigidbody2D* body = physicBody.get();
    if (!centerOfMass || !body || forceCount >= kMaxNudgesPerContact) return;
    // Where a child at the mark would be: the same product with the bar's matrix.
    const float x = transform().TransformPoint(*centerOfMass).x;
    // A mark exactly on the centre line has no side to be pushed to, and uses up none of the
    // allowance. A mark at -1.225 gives an impulse of -0.3, away from the centre.
    if (x == 0) return;
    ++forceCount;
    body->AddForce({x > 0 ? kNudgeImpulse : -kNudgeImpulse, 0}, ForceMode2D::Impulse);
}
