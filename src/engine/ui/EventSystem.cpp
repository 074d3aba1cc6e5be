/*
 * Turns each frame's pointer state into calls on UI handlers. Process lays out the canvases and
 * then runs Press, Move and Release; Press settles the pressed and the dragged object in pointer_,
 * and the other two work from them until Release clears them. Hit tests walk the canvases from
 * front to back, and UpdateHover compares the old and new parent chains to send exits and enters.
 * Handlers can destroy objects in the middle of this, so targets are held as Ref and checked again
 * after calls.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasParts.h"
#include "engine/ui/EventDispatch.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {

void LayoutChildren(Transform& parent, const Rect& parentRect) {
    for (Transform* child : parent.children()) {
        SceneObject& o = child->gameObject();
        if (!o.activeInHierarchy()) continue;
        if (auto* rt = o.GetComponent<RectTransform>(); rt && !rt->drivenByCanvas()) {
            // A parent is laid out before its children because they are placed within its
            // rectangle.
            rt->ApplyLayout(parentRect);
            LayoutChildren(*child, rt->RectIn(parentRect));
        } else {
            // An element driven by its canvas is not laid out here and passes on the rectangle it
            // has; an object without a RectTransform passes on an empty one.
            LayoutChildren(*child, rt ? rt->rect() : Rect{});
        }
    }
}

// Walks a canvas tree in reverse drawing order, collecting the graphics under the point.
// Returns true when `top` was found and no more are wanted.
bool RaycastNode(Transform& t, Vector2 screen, bool blocks, std::vector<Graphic*>* all,
                 Graphic** top) {
    SceneObject& o = t.gameObject();
    if (!o.activeInHierarchy()) return false;
    const CanvasParts p = CanvasParts::Of(o);
    if (p.group)
        blocks = p.group->ignoreParentGroups ? p.group->blocksRaycasts
                                             : blocks && p.group->blocksRaycasts;
    // A point outside a clipping rectangle rules out the whole branch, children that stick out
    // included.
    if (p.clips && p.rect && !p.rect->ContainsScreenPoint(screen)) return false;
    const auto& children = t.children();
    // Children are drawn over their parent and later siblings over earlier ones, so the last child
    // is asked first and the node's own graphics after all children.
    for (size_t i = children.size(); i-- > 0;)
        if (RaycastNode(*children[i], screen, blocks, all, top)) return true;
    // Tested after the children, since a group further down that ignores its parents may turn
    // blocking back on for its branch.
    if (!blocks || !p.rect) return false;
    for (int i = p.graphicCount - 1; i >= 0; --i) {
        Graphic* g = p.graphics[i];
        if (!g->enabled() || !g->raycastTarget || !g->Raycast(screen, *p.rect)) continue;
        if (all) all->push_back(g);
        if (top && !*top) *top = g;
        // Without a list the first hit ends the walk; with one, the walk goes on through the
        // remaining nodes and canvases.
        if (!all) return true;
    }
    return false;
}

} // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}
EventSystem::~EventSystem() = default;

EventSystem& EventSystem::current() {
    return Engine::Current().eventSystem();
}

void EventSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
    // Also taken out of the sorted list, which would otherwise keep the pointer until its next
    // refill.
    sorted_.erase(std::remove(sorted_.begin(), sorted_.end(), &canvas), sorted_.end());
}

// The returned list is a member that each call refills, so a caller must not rely on it across
// another call.
const std::vector<Canvas*>& EventSystem::SortedCanvases() {
    sorted_.clear();
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) sorted_.push_back(c);
    // Insertion sort: stable, no allocation, and there are only a few canvases.
    for (size_t i = 1; i < sorted_.size(); ++i) {
        Canvas* c = sorted_[i];
        size_t j = i;
        // The strict comparison leaves equal orders in enabling order, so of two such canvases the
        // one enabled later is drawn on top and hit first.
        for (; j > 0 && sorted_[j - 1]->sortingOrder > c->sortingOrder; --j)
            sorted_[j] = sorted_[j - 1];
        sorted_[j] = c;
    }
    return sorted_;
}

void EventSystem::LayoutCanvases() {
    const ScreenSize screen = engine_.screen();
    for (Canvas* canvas : SortedCanvases()) {
        canvas->UpdateForScreen(screen);
        RectTransform& rect = canvas->rectTransform();
        LayoutChildren(canvas->transform(), rect.rect());
    }
}

void EventSystem::RaycastInto(Vector2 screen, std::vector<Graphic*>* all, Graphic** top) {
    const std::vector<Canvas*>& canvases = SortedCanvases();
    for (size_t i = canvases.size(); i-- > 0;)
        if (RaycastNode(canvases[i]->transform(), screen, true, all, top)) return;
}

Graphic* EventSystem::RaycastTop(Vector2 screen) {
    Graphic* top = nullptr;
    RaycastInto(screen, nullptr, &top);
    return top;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screen) {
    std::vector<Graphic*> all;
    RaycastInto(screen, &all, nullptr);
    return all;
}

bool EventSystem::IsPointerOverGameObject() {
    return RaycastTop(engine_.input().pointerPosition()) != nullptr;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    if (selected_.get() == object) return;
    SceneObject* previous = selected_.get();
    // Stored before any handler runs, so OnDeselect already sees the new selection, and a
    // different one made there is kept by the check below.
    selected_ = Ref<SceneObject>(object);
    if (previous)
        EventDispatch::Execute<IDeselectHandler>(previous,
                                                 [](IDeselectHandler& h) { h.OnDeselect(); });
    // A deselect handler may have selected something else meanwhile.
    if (object && selected_.get() == object)
        EventDispatch::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Process(InputState& input) {
    LayoutCanvases();
    const Vector2 position = input.pointerPosition();
    const bool down = input.rawPointerDown();
    const bool up = input.rawPointerUp();
    const bool held = input.rawPointerHeld();
    if (down && up && held) {
        // The previous press ended and a new one began within the frame.
        Release(position);
        Press(position, input);
    } else if (down && up) {
        // A tap shorter than a frame still gets both its press and its release.
        Press(position, input);
        Release(position);
    } else if (down) {
        Press(position, input);
    } else if (up) {
        Release(position);
    } else if (held && pressActive_) {
        // A press that missed the UI is not followed, so it causes no hover or drag.
        Move(position);
    }
}

void EventSystem::Press(Vector2 position, InputState& input) {
    Graphic* hit = RaycastTop(position);
    SceneObject* target = hit ? &hit->gameObject() : nullptr;

    // A press anywhere else ends the focus of the selected object.
    if (selected_ && EventDispatch::FindHandler<ISelectHandler>(target) != selected_.get())
        SetSelectedGameObject(nullptr);

    pointer_ = PointerEventData{};
    pointer_.position = position;
    pointer_.pressPosition = position;
    // When no graphic was hit this stays false, Release then does nothing, and the press is left
    // unconsumed for game code.
    pressActive_ = target != nullptr;
    if (!target) return;

    input.ConsumePointerDown();
    Ref<SceneObject> alive(target);
    UpdateHover(target);
    // Enter and exit handlers ran just now and may have destroyed the target; the press and drag
    // targets are still unset then.
    if (!alive) return;
    pointer_.rawPointerPress = alive;
    pointer_.eligibleForClick = true;
    SceneObject* pressed = EventDispatch::ExecuteHierarchy<IPointerDownHandler>(
        target, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
    if (!alive) return;
    // An object that handles clicks but not pointer down still has to count as pressed, or Release
    // would send it no click.
    if (!pressed) pressed = EventDispatch::FindHandler<IPointerClickHandler>(target);
    pointer_.pointerPress = Ref<SceneObject>(pressed);
    // Looked up apart from the pressed object, so a button inside a scroll view can take the press
    // while the scroll view takes the drag.
    SceneObject* drag = EventDispatch::FindHandler<IDragHandler>(target);
    pointer_.pointerDrag = Ref<SceneObject>(drag);
    if (drag)
        EventDispatch::Execute<IInitializePotentialDragHandler>(
            drag,
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer_); });
}

void EventSystem::Move(Vector2 position) {
    // Needs the previous position, so it comes before the update on the next line.
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    Graphic* hit = RaycastTop(position);
    UpdateHover(hit ? &hit->gameObject() : nullptr);

    SceneObject* drag = pointer_.pointerDrag.get();
    if (!drag) return;
    // Measured from where the press began, so slow movement adds up over frames; with a threshold
    // of 10, an offset of (6, 8) is just enough.
    if (!pointer_.dragging &&
        (position - pointer_.pressPosition).magnitude() >= pixelDragThreshold) {
        pointer_.dragging = true;
        EventDispatch::Execute<IBeginDragHandler>(
            drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
        // Dragging something else than what was pressed lets go of the press: no click.
        if (SceneObject* pressed = pointer_.pointerPress.get(); pressed && pressed != drag) {
            EventDispatch::Execute<IPointerUpHandler>(
                pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
            // Cleared so that Release does not send a second pointer up.
            pointer_.pointerPress.reset();
        }
        // Applies also when the pressed object is the one dragged: a drag is not a click.
        pointer_.eligibleForClick = false;
    }
    if (pointer_.dragging && (pointer_.delta.x != 0 || pointer_.delta.y != 0)) {
        // Fetched again because the begin-drag and pointer-up handlers above may have destroyed
        // the object.
        if (SceneObject* d = pointer_.pointerDrag.get())
            EventDispatch::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(pointer_); });
    }
}

void EventSystem::Release(Vector2 position) {
    if (!pressActive_) return;
    // Brings hover and drag up to the release point first, so movement in the last frame counts
    // and can still start a drag that cancels the click.
    Move(position);
    Graphic* hit = RaycastTop(position);
    SceneObject* over = hit ? &hit->gameObject() : nullptr;
    Ref<SceneObject> overAlive(over);

    if (SceneObject* pressed = pointer_.pointerPress.get()) {
        EventDispatch::Execute<IPointerUpHandler>(
            pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
        // Looked up after OnPointerUp, so what that handler destroyed or disabled is taken into
        // account.
        SceneObject* clickTarget =
            overAlive ? EventDispatch::FindHandler<IPointerClickHandler>(overAlive.get()) : nullptr;
        // A click needs the release to be over the same handler that was pressed, but not over the
        // same graphic: a button's label and its background both lead up to the button.
        if (pointer_.eligibleForClick && pressed == clickTarget && pointer_.pointerPress)
            EventDispatch::Execute<IPointerClickHandler>(
                pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
    }
    if (pointer_.dragging) {
        if (SceneObject* d = pointer_.pointerDrag.get())
            EventDispatch::Execute<IEndDragHandler>(
                d, [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    }
    pointer_.dragging = false;
    pointer_.pointerPress.reset();
    pointer_.pointerDrag.reset();
    pointer_.eligibleForClick = false;
    pressActive_ = false;
    // The finger is lifted: it is over nothing any more.
    UpdateHover(nullptr);
}

void EventSystem::UpdateHover(SceneObject* target) {
    SceneObject* current = hovered_.empty() ? nullptr : hovered_.front().get();
    // The same deepest object is taken to mean the same chain. If there is no target but the list
    // is not empty, the deepest object may have been destroyed while its parents still await their
    // exits, so the work goes on.
    if (current == target && (target || hovered_.empty())) return;
    // The new chain, deepest first.
    scratchChain_.clear();
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
        scratchChain_.push_back(Ref<SceneObject>(&t->gameObject()));
    auto inChain = [](const std::vector<Ref<SceneObject>>& chain, SceneObject* o) {
        return std::any_of(chain.begin(), chain.end(),
                           [o](const Ref<SceneObject>& r) { return r.get() == o; });
    };
    std::vector<Ref<SceneObject>> previous;
    previous.swap(hovered_);
    // Replaced before the exits are sent, while the old chain lives on in a local list.
    hovered_ = scratchChain_;
    for (const Ref<SceneObject>& r : previous) {
        SceneObject* o = r.get();
        // Objects in both chains get neither call: moving between two buttons of one panel exits
        // the first and enters the second, and the panel hears nothing.
        if (o && !inChain(hovered_, o))
            EventDispatch::Execute<IPointerExitHandler>(
                o, [&](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
    }
    // Changed between the two loops, so exit handlers still see the old object and enter handlers
    // the new one.
    pointer_.pointerEnter = Ref<SceneObject>(target);
    for (const Ref<SceneObject>& r : hovered_) {
        SceneObject* o = r.get();
        if (o && !inChain(previous, o))
            EventDispatch::Execute<IPointerEnterHandler>(
                o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer_); });
    }
    // Keeps the old list's storage for the next chain.
    previous.swap(scratchChain_);
}

} // namespace engine
