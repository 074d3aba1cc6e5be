/*
 * Builds playable pieces from editor objects in several passes, because each pass needs the
 * results of the one before. Create first copies every object from its template, with the bars'
 * colliders as triggers and their bodies out of the simulation. It then records which editor bars
 * lie under each bolt and hole mask, switches the bodies on and waits a frame. After that it adds
 * the hole masks, hinges the bolts to the bars near them and makes the colliders solid. listBolt
 * and listBar carry the generated pieces between these passes and on to CheckHingeJoints.
 */
#include "gameplay/editor/LevelEditorCreator.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsUtils.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/CollectableItem.h"
#include "gameplay/PieceTemplates.h"
#include "gameplay/editor/LevelEditorObjects.h"
#include "level/BarConfigAsset.h"

#include <algorithm>
#include <map>
#include <utility>

using namespace engine;

namespace {

// The piece of the table drawn with `sprite`, so that a generated bar keeps the piece's id.
const PieceConfig* PieceDrawnWith(const BarConfigAsset* config, const SpriteRef& sprite) {
    // Without the sprite test, a bar that has no sprite would match the first table entry that has
    // none either.
    if (!config || !sprite) return nullptr;
    for (const PieceConfig& piece : config->pieces)
        if (piece.view == sprite) return &piece;
    return nullptr;
}

Vector2 Flat(Vector3 p) {
    return {p.x, p.y};
}

// The world radius of an editor object's circle collider, none without one.
float CastRadius(LevelEditorObject& object) {
    auto* circle = object.GetComponent<CircleCollider2D>();
    if (!circle) return 0;
    const Vector3 scale = object.transform().lossyScale();
    // The larger axis decides, and its sign is dropped so that mirrored objects still get a
    // positive radius: radius 0.5 at scale (2, -3) gives 1.5.
    return circle->radius() * std::max(std::abs(scale.x), std::abs(scale.y));
}

} // namespace

void LevelEditorCreator::Clear() {
    // The children are collected before any of them is touched, so the walk does not depend on
    // what deactivating or destroying does to the child list. Index 0 is skipped because that
    // child stays.
    std::vector<SceneObject*> generated;
    Transform& own = transform();
    for (size_t i = 1; i < own.childCount(); ++i)
        generated.push_back(&own.GetChild(i)->gameObject());
    // Out of the physics queries at once: the destruction waits for the end of the frame.
    for (SceneObject* piece : generated) {
        piece->SetActive(false);
        Destroy(*piece);
    }
}

// The list is taken by value because a routine can outlive the call that started it. Null
// references in it are skipped in both passes that read it.
Routine LevelEditorCreator::Create(std::vector<Ref<LevelEditorObject>> gameObjects) {
    Clear();
    // Clear only removes scene objects, so both lists are emptied here; otherwise the joint and
    // collider passes would also go over pieces of the previous build.
    listBolt.clear();
    listBar.clear();
    // Leads from an editor bar to its generated copy. The search for bars under bolts finds editor
    // objects, while the masks must go on the copies.
    std::map<const LevelEditorObject*, Ref<Bar>> barOf;

    for (const Ref<LevelEditorObject>& ref : gameObjects) {
        LevelEditorObject* editor = ref.get();
        if (!editor) continue;
        const Vector3 at = editor->transform().position();
        switch (editor->objectType) {
            case CurrentObjectType::Bar: {
                auto* source = dynamic_cast<LevelEditorBarObject*>(editor);
                if (!source) break;
                const int layer = editor->gameObject().layer();
                SceneObject& copy =
                    Instantiate(barTemplate, at, editor->transform().rotation(), &transform());
                Bar& bar = *copy.GetComponent<Bar>();
                barOf[editor] = &bar;
                bar.barConfigAsset = barConfigAsset;
                SpriteRenderer& view = *bar.view;
                // The layer goes on the view object as well, since that is where the colliders are
                // added below.
                copy.SetLayer(layer);
                view.gameObject().SetLayer(layer);
                bar.barLayer = Bar::LayerToBarLayer(Layers::LayerToName(layer));
                bar.holes.clear();

                SceneObject& viewObject = view.gameObject();
                // The shape comes from the first source that fits: a circle collider, then an
                // enabled polygon collider, then a rectangle made from the bar's size. It starts
                // as a trigger and turns solid at the end of Create.
                if (auto* circle = editor->GetComponent<CircleCollider2D>()) {
                    bar.cicleCollider =
                        &viewObject.AddComponentWith<CircleCollider2D>([&](auto& c) {
                            c.SetRadius(circle->radius());
                            c.SetOffset(circle->offset());
                            c.SetIsTrigger(true);
                        });
                } else {
                    PolygonCollider2D::Paths paths;
                    Vector2 offset;
                    auto* polygon = editor->GetComponent<PolygonCollider2D>();
                    if (polygon && polygon->enabled()) {
                        for (int i = 0; i < polygon->pathCount(); ++i)
                            paths.push_back(polygon->GetPath(i));
                        offset = polygon->offset();
                    } else {
                        // The rectangle is centred on the origin: a size of (4, 1) gives half (2,
                        // 0.5) and corners from (-2, -0.5) to (2, 0.5). Only its offset is taken
                        // from the box collider.
                        const Vector2 half = source->size * 0.5f;
                        paths = {{{half.x, half.y},
                                  {-half.x, half.y},
                                  {-half.x, -half.y},
                                  {half.x, -half.y}}};
                        if (source->boxCollider2D) offset = source->boxCollider2D->offset();
                    }
                    bar.polygonCollider =
                        &viewObject.AddComponentWith<PolygonCollider2D>([&](auto& p) {
                            p.SetPaths(std::move(paths));
                            p.SetOffset(offset);
                            p.SetIsTrigger(true);
                        });
                }

                bar.useCustomColor = source->customColor;
                if (SpriteRenderer* look = source->spriteRenderer.get()) {
                    view.drawMode = look->drawMode;
                    view.sprite = look->sprite;
                    // The view's own scale is reset so that the editor's scale, set on the root
                    // further down, is the only one between the two objects.
                    viewObject.transform().SetLocalScale(Vector3::one());
                    if (look->drawMode != SpriteDrawMode::Simple) view.size = look->size;
                    view.color = look->color;
                    view.sortingOrder = look->sortingOrder;
                    if (auto* group = copy.GetComponent<SortingGroup>()) {
                        group->sortingLayerID = look->sortingLayerID;
                        group->sortingOrder = look->sortingOrder;
                    }
                    // A sprite missing from the table leaves the id as the template set it.
                    if (const PieceConfig* piece =
                            PieceDrawnWith(barConfigAsset.get(), look->sprite))
                        bar.SetPieceConfigId(piece->id);
                }
                copy.transform().SetLocalScale(editor->transform().localScale());
                // A zero vector counts as "not set", and the centre of mass is then left alone.
                if (source->centerOfMass.sqrMagnitude() > 0)
                    bar.UpdateCenterOfMass({source->centerOfMass.x, source->centerOfMass.y, 0});
                // Bodies stay out of the simulation while pieces are still being made, so no bar
                // starts to fall before the others exist. They are all switched on together after
                // the search below.
                if (Rigidbody2D* body = bar.physicBody.get()) body->SetSimulated(false);
                listBar.emplace_back(&bar);
                break;
            }
            case CurrentObjectType::BoardHole: {
                SceneObject& copy =
                    Instantiate(boardHoleTemplate, at, Quaternion::identity(), &transform());
                auto* source = dynamic_cast<LevelEditorBoardHoleObject*>(editor);
                if (BoardHole* hole = copy.GetComponent<BoardHole>(); hole && source) {
                    hole->Reward = source->bonusHole;
                    hole->RefreshRewardView();
                }
                break;
            }
            case CurrentObjectType::Bolt: {
                SceneObject& copy =
                    Instantiate(boltTemplate, at, Quaternion::identity(), &transform());
                Bolt* bolt = copy.GetComponent<Bolt>();
                // A copy without a Bolt component stays in the scene but never enters listBolt, so
                // it gets no joints.
                if (!bolt) break;
                auto* source = dynamic_cast<LevelEditorBoltObject*>(editor);
                if (source && source->isLock)
                    bolt->Lock();
                else
                    bolt->Unlock();
                listBolt.emplace_back(bolt);
                break;
            }
            case CurrentObjectType::Key:
                // The copy keeps the template's box collider as the template made it.
                Instantiate(keyTemplate, at, Quaternion::identity(), &transform());
                break;
            // Neither makes a piece of its own. Hole masks take part in the next pass, where they
            // mark the bars to be given a hole.
            case CurrentObjectType::HoleMask:
            case CurrentObjectType::Board:
                break;
        }
    }

    // The bar objects under each bolt and hole mask.
    std::vector<std::pair<Ref<LevelEditorObject>, Ref<LevelEditorObject>>> under;
    // Pairs each bolt or mask with every editor bar it touches, so a bolt over two bars yields two
    // pairs and later two hole masks, one per bar.
    for (const Ref<LevelEditorObject>& ref : gameObjects) {
        LevelEditorObject* editor = ref.get();
        if (!editor || (editor->objectType != CurrentObjectType::Bolt &&
                        editor->objectType != CurrentObjectType::HoleMask))
            continue;
        const float radius = CastRadius(*editor);
        const auto hits = PhysicsUtils::GetCircleCast<LevelEditorBarObject>(
            Flat(editor->transform().position()), radius, false);
        std::vector<const LevelEditorBarObject*> seen;
        for (LevelEditorBarObject* hit : hits) {
            Debug::Log("Hit bar: " + hit->name());
            // The search may list a bar more than once; a second pair would put two masks on the
            // same spot of that bar.
            if (std::find(seen.begin(), seen.end(), hit) != seen.end()) continue;
            seen.push_back(hit);
            under.emplace_back(editor, hit);
        }
    }

    for (const Ref<Bar>& bar : listBar) {
        if (!bar) continue;
        bar->UpdateCollisions();
        if (Rigidbody2D* body = bar->physicBody.get()) body->SetSimulated(true);
    }
    co_await NextFrame{};

    // The references are tested again because objects can be destroyed during the frame that was
    // waited. A bar without a generated copy is skipped too.
    for (const auto& [editor, editorBar] : under) {
        if (!editor || !editorBar) continue;
        auto found = barOf.find(editorBar.get());
        if (found == barOf.end() || !found->second) continue;
        Bar& bar = *found->second;
        // The mask is a child of the bar, so the hole moves and turns with it. Its rim takes the
        // bar's colour, or white without a view.
        SceneObject& mask = Instantiate(holeMaskTemplate, editor->transform().position(),
                                        Quaternion::identity(), &bar.transform());
        if (SpriteRenderer* rim = PieceTemplates::RimOf(mask))
            rim->color = bar.view ? bar.view->color : Color::white();
        bar.holes.emplace_back(&mask);
    }

    for (const Ref<Bolt>& ref : listBolt) {
        Bolt* bolt = ref.get();
        if (!bolt) continue;
        // This search runs on the generated bars with the fixed kJointRadius, unlike the mask
        // search, which used the editor object's own collider radius.
        auto bars = PhysicsUtils::GetCircleCast<Bar>(Flat(bolt->transform().position()),
                                                     kJointRadius, false);
        bars.erase(std::unique(bars.begin(), bars.end()), bars.end());
        Debug::Log("{} ---  {}", bolt->gameObject().activeInHierarchy() ? "True" : "False",
                   bars.size());
        for (Bar* bar : bars) {
            // Each bar gets a joint of its own on the bolt: a bolt through three bars carries
            // three joints. The bar is told of the bolt as well, so both sides know the link.
            bolt->gameObject().AddComponentWith<HingeJoint2D>(
                [&](HingeJoint2D& joint) { joint.SetConnectedBody(bar->physicBody.get()); });
            bar->AddConnectedObject(bolt);
        }
    }

    // Colliders turn solid only now that the joints exist. Bolts and bars overlap by design, and
    // solid shapes without a joint would push each other apart.
    for (const Ref<Bolt>& bolt : listBolt)
        if (bolt && bolt->boltCollider) bolt->boltCollider->SetIsTrigger(false);
    for (const Ref<Bar>& bar : listBar) {
        if (!bar) continue;
        bar->UpdateCollisions();
        bar->SetTrigger(false);
    }
}

// Works on the bolts left in listBolt by the last Create, so it finds nothing to do before one has
// run. The wider radius reaches bars that Create passes over: one whose edge is 0.2 from the
// bolt's centre lies outside 0.14 but inside 0.3.
void LevelEditorCreator::CheckHingeJoints() {
    for (const Ref<Bolt>& ref : listBolt) {
        Bolt* bolt = ref.get();
        if (!bolt) continue;
        auto bars = PhysicsUtils::GetCircleCast<Bar>(Flat(bolt->transform().position()),
                                                     kCheckJointRadius, false);
        bars.erase(std::unique(bars.begin(), bars.end()), bars.end());
        for (Bar* bar : bars) {
            bolt->gameObject().AddComponentWith<HingeJoint2D>(
                [&](HingeJoint2D& joint) { joint.SetConnectedBody(bar->physicBody.get()); });
            bar->AddConnectedObject(bolt);
        }
    }
}

Template LevelEditorCreator::Template() {
    return {"LevelEditorCreator", [](SceneObject& root) {
                // Origin has to be created before any piece, because Clear spares whichever child
                // comes first.
                root.engine().CreateObject("Origin", &root.transform());
                auto& creator = root.AddComponent<LevelEditorCreator>();
                // A failed load is logged and the creator still works: without the table no sprite
                // finds a piece, and bars keep their template's id.
                auto loaded = BarConfigAsset::Load();
                if (loaded)
                    creator.barConfigAsset = *loaded;
                else
                    Debug::LogError(loaded.problem().Text());
                creator.barTemplate = PieceTemplates::Bar();
                creator.boltTemplate = PieceTemplates::Bolt();
                creator.boardHoleTemplate = PieceTemplates::BoardHole();
                creator.holeMaskTemplate = PieceTemplates::BoardMask();
                creator.keyTemplate = PieceTemplates::Key();
            }};
}
