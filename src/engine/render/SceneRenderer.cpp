/*
 * Draws one frame of the world and then the canvases over it. The first usable main camera fixes
 * the mapping from world to device pixels; a walk down the hierarchy then gathers visible
 * renderers, sorting groups and masks into flat lists. Sorting the entries and walking the groups
 * depth first gives one back to front order, which is drawn item by item, or through an offscreen
 * layer where masks apply. The steps share the drawer's lists and refer to each other's entries by
 * index, so they must run in that order: view, collect, order, draw.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteMesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasRenderer.h"

#include <algorithm>

namespace engine {
namespace {

// Bounds in device pixels. A box has to start from Of(a point): one grown from the default would
// take in the origin as well.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    void Add(Vector2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // The comparisons are strict, so boxes that only share an edge do not overlap, and a NaN bound
    // overlaps nothing.
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    static Box Of(Vector2 p) { return {p.x, p.y, p.x, p.y}; }
};

// World to device pixels through an orthographic camera; z is dropped.
struct View {
    Vector3 row0, row1; // device x = row0 . world + ox, and y likewise
    float ox = 0, oy = 0;
    float pixelsPerUnit = 1;
    float width = 0, height = 0;
    Vector3 eye, forward;

    // Only the matrix's x and y columns and its translation are used, since sprites lie flat in
    // their local z = 0 plane. The result lists the image of the x axis, that of the y axis, then
    // the offset.
    Affine2 Of(const Matrix34& m) const {
        Vector3 ax{m.m[0][0], m.m[1][0], m.m[2][0]}, ay{m.m[0][1], m.m[1][1], m.m[2][1]};
        Vector3 t{m.m[0][3], m.m[1][3], m.m[2][3]};
        return {Vector3::Dot(row0, ax), Vector3::Dot(row1, ax),     Vector3::Dot(row0, ay),
                Vector3::Dot(row1, ay), Vector3::Dot(row0, t) + ox, Vector3::Dot(row1, t) + oy};
    }
    Affine2 World() const { return {row0.x, row1.x, row0.y, row1.y, ox, oy}; }
    // Distance along the view; farther is drawn first.
    float Depth(Vector3 p) const {
        // A NaN here would leave DrawsBefore without a consistent order, which std::sort requires,
        // so a depth that is not finite counts as 0.
        float d = Vector3::Dot(p - eye, forward);
        return std::isfinite(d) ? d : 0;
    }
};

// A sorting group, and the world itself as group 0.
struct Group {
    // Head of a list threaded through Mask::next; -1 means that the group has no masks.
    int firstMask = -1;
    int childBegin = 0, childEnd = 0; // its members in the sorted entries
};

// A sprite mask's ellipse as the frame sees it.
struct Mask {
    int next;                     // the next mask of the same group
    Vector2 centre, axisX, axisY; // device pixels; the ellipse is centre + axisX cos + axisY sin
    Box box;
    int segments;

    // AppendOutside divides by this, which is why DrawRun passes over flat masks first.
    float Determinant() const { return axisX.x * axisY.y - axisY.x * axisX.y; }
    // Seen edge on: it covers nothing.
    bool Flat() const { return !(std::fabs(Determinant()) > 1e-6f); }
};

struct Item {
    const Renderer* renderer;
    int group;
    Affine2 toDevice;
    Box box;
};

// What gets sorted: a renderer or a group among its siblings in the group above.
struct Entry {
    int parent;
    int layer;
    int order;
    float depth;
    int sequence; // hierarchy order
    // Group 1 is stored as -2 and read back as -(-2) - 1 = 1. The offset keeps group references
    // negative, apart from item index 0.
    int ref;      // an item index, or -(group + 1)
};

// Comparing the parent first puts the members of a group side by side, which Order relies on. The
// sequence number is unique within a frame, so no two entries tie and the unstable std::sort still
// gives the same result each time.
bool DrawsBefore(const Entry& x, const Entry& y) {
    if (x.parent != y.parent) return x.parent < y.parent;
    if (x.layer != y.layer) return x.layer < y.layer;
    if (x.order != y.order) return x.order < y.order;
    if (x.depth != y.depth) return x.depth > y.depth;
    return x.sequence < y.sequence;
}

// The frame's working lists, kept between frames so that drawing allocates next to nothing.
class SceneDrawer {
public:
    void Draw(Engine& engine, RenderDevice& device);

private:
    bool SetUpView(const Camera& camera, ScreenSize size);
    void Collect(SceneObject& object, int group);
    // Changes `group` to the new group's index, so that what the caller adds next goes inside it.
    void AddGroup(const SortingGroup& g, int& group);
    void AddItem(const Renderer& r, int group);
    void AddMask(const SpriteMask& m, int group);
    void Order();
    void DrawAll(RenderDevice& device);
    void DrawRun(RenderDevice& device, size_t begin, size_t end);
    void DrawItem(RenderDevice& device, const Item& item);
    void DrawParticles(RenderDevice& device, const ParticleBurst& p);
    void AppendEllipse(const Mask& m, std::vector<RenderVertex>& v, std::vector<int>& idx);
    void AppendOutside(const Mask& m, const RectInt& rect, std::vector<RenderVertex>& v,
                       std::vector<int>& idx);
    static SpriteMaskInteraction InteractionOf(const Item& item);
    // Points around the unit circle, `segments` of them, worked out once per count.
    const std::vector<Vector2>& Circle(int segments);

    View view_;
    int sequence_ = 0;
    std::vector<Group> groups_;
    std::vector<Item> items_;
    std::vector<Entry> entries_;
    std::vector<Mask> masks_;
    std::vector<int> drawOrder_; // item indices, back to front
    // Position and end of the entries still to visit, one pair per open group.
    std::vector<std::pair<int, int>> stack_;
    // Used as a stack by the recursion in Collect: each call works above its own base and cuts the
    // list back before going down to the children.
    std::vector<const RenderComponent*> found_;
    std::vector<int> runMasks_;
    // Scratch geometry shared by DrawItem, DrawParticles and the mask code. Drawing an item
    // overwrites it, so mask triangles are built only after the items are drawn.
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
    std::vector<std::vector<Vector2>> circles_;
};

// The table is indexed by the segment count and filled on first use; 12 segments give points 30
// degrees apart, starting at (1, 0). Use the returned reference before asking for another count,
// since growing the table can move its entries.
const std::vector<Vector2>& SceneDrawer::Circle(int segments) {
    if (circles_.size() <= static_cast<size_t>(segments))
        circles_.resize(static_cast<size_t>(segments) + 1);
    std::vector<Vector2>& c = circles_[static_cast<size_t>(segments)];
    if (c.empty())
        for (int k = 0; k < segments; ++k) {
            float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
            c.push_back({std::cos(a), std::sin(a)});
        }
    return c;
}

bool SceneDrawer::SetUpView(const Camera& camera, ScreenSize size) {
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones. The caller then skips the world but still draws the canvases.
    if (size.width <= 0 || size.height <= 0 || !(camera.orthographicSize > 0)) return false;
    const Transform& t = camera.transform();
    Quaternion inverse = Quaternion::Inverse(t.rotation());
    // Rows of the inverse rotation: world axes seen from the camera.
    Vector3 r0 = inverse * Vector3{1, 0, 0}, r1 = inverse * Vector3{0, 1, 0},
            r2 = inverse * Vector3{0, 0, 1};
    // Taking one component from each of the three vectors reads a row of the inverse rotation,
    // which is the camera's own right or up axis in world space.
    Vector3 right{r0.x, r1.x, r2.x}, up{r0.y, r1.y, r2.y};
    float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
    // orthographicSize is half the view's height in world units: with 5 and a screen 1080 pixels
    // high, one unit is 1080 / 10 = 108 pixels.
    float k = h / (2 * camera.orthographicSize);
    view_.row0 = right * k;
    view_.row1 = up * -k; // device y runs down
    view_.eye = t.position();
    view_.forward = t.forward();
    // The offsets are chosen so that the camera's position lands on the middle of the screen.
    view_.ox = w * 0.5f - Vector3::Dot(view_.row0, view_.eye);
    view_.oy = h * 0.5f - Vector3::Dot(view_.row1, view_.eye);
    view_.pixelsPerUnit = k;
    view_.width = w;
    view_.height = h;
    return true;
}

void SceneDrawer::Draw(Engine& engine, RenderDevice& device) {
    Camera* camera = nullptr;
    for (SceneObject* o : engine.FindGameObjectsWithTag("MainCamera"))
        if (Camera* c = o->GetComponent<Camera>(); c && c->isActiveAndEnabled()) {
            camera = c;
            break;
        }
    // The frame is begun and ended even without a usable camera, so the canvases still appear,
    // over black if no camera was found.
    device.BeginFrame(camera ? camera->backgroundColor : Color::black());
    if (camera && SetUpView(*camera, device.size())) {
        // Group 0, the world, has to exist before the walk: root objects are collected into it,
        // and masks outside any sorting group hang on it.
        groups_.assign(1, Group{});
        items_.clear();
        entries_.clear();
        masks_.clear();
        sequence_ = 0;
        for (Transform* root : engine.AllRoots())
            Collect(root->gameObject(), 0);
        Order();
        DrawAll(device);
    }
    DrawCanvases(engine, device);
    device.EndFrame();
}

void SceneDrawer::Collect(SceneObject& object, int group) {
    // Ends the walk for the whole subtree, as nothing below an inactive object is active in the
    // hierarchy.
    if (!object.activeInHierarchy()) return;
    size_t base = found_.size();
    for (const auto& c : object.components())
        if (const auto* rc = dynamic_cast<const RenderComponent*>(c.get()); rc && rc->enabled())
            found_.push_back(rc);
    // A group holds the renderers on its own object too.
    for (size_t i = base; i < found_.size(); ++i)
        if (found_[i]->renderKind() == RenderComponent::Kind::SortingGroup) {
            AddGroup(static_cast<const SortingGroup&>(*found_[i]), group);
            break;
        }
    for (size_t i = base; i < found_.size(); ++i) {
        switch (found_[i]->renderKind()) {
            case RenderComponent::Kind::Sprite:
            case RenderComponent::Kind::Particles:
                AddItem(static_cast<const Renderer&>(*found_[i]), group);
                break;
            case RenderComponent::Kind::Mask:
                AddMask(static_cast<const SpriteMask&>(*found_[i]), group);
                break;
            case RenderComponent::Kind::SortingGroup:
                break;
        }
    }
    found_.resize(base);
    // `group` is this call's own copy: children inherit a group opened here, while the object's
    // siblings stay in the outer one.
    for (Transform* child : object.transform().children())
        Collect(child->gameObject(), group);
}

void SceneDrawer::AddGroup(const SortingGroup& g, int& group) {
    int index = static_cast<int>(groups_.size());
    groups_.push_back({});
    // The entry stands for the whole group among its siblings. With sortAtRoot it competes in the
    // world instead of in the enclosing group, though the hierarchy is unchanged.
    entries_.push_back({g.sortAtRoot ? 0 : group,
                        SortingLayer::GetLayerValueFromID(g.sortingLayerID), g.sortingOrder,
                        view_.Depth(g.transform().position()), sequence_++, -(index + 1)});
    group = index;
}

void SceneDrawer::AddItem(const Renderer& r, int group) {
    Item item{&r, group, {}, {}};
    if (r.renderKind() == RenderComponent::Kind::Sprite) {
        const auto& s = static_cast<const SpriteRenderer&>(r);
        Vector2 lo, hi;
        if (s.color.a <= 0 || !s.LocalRect(lo, hi)) return;
        item.toDevice = view_.Of(s.drawMatrix());
        // All four corners are needed once the sprite is turned: for a square at 45 degrees, two
        // opposite corners can lie on one vertical line and would give a box of no width.
        item.box = Box::Of(item.toDevice(lo));
        item.box.Add(item.toDevice({hi.x, lo.y}));
        item.box.Add(item.toDevice(hi));
        item.box.Add(item.toDevice({lo.x, hi.y}));
    } else {
        const auto& p = static_cast<const ParticleBurst&>(r);
        if (p.particleCount() == 0) return;
        Bounds b = p.bounds();
        // Particles are already in world space, so the object's own matrix is left out.
        item.toDevice = view_.World();
        Vector3 lo = b.min(), hi = b.max();
        item.box = Box::Of(item.toDevice({lo.x, lo.y}));
        item.box.Add(item.toDevice({hi.x, lo.y}));
        item.box.Add(item.toDevice({hi.x, hi.y}));
        item.box.Add(item.toDevice({lo.x, hi.y}));
    }
    // Culled when it misses the screen (a NaN box misses too).
    if (!(item.box.x1 >= 0 && item.box.x0 <= view_.width && item.box.y1 >= 0 &&
          item.box.y0 <= view_.height))
        return;
    // The item's index is the list's size before the push below, so these two steps must stay
    // together and in this order. A burst sorts as a whole by its object's position, not particle
    // by particle.
    entries_.push_back({group, SortingLayer::GetLayerValueFromID(r.sortingLayerID), r.sortingOrder,
                        view_.Depth(r.transform().position()), sequence_++,
                        static_cast<int>(items_.size())});
    items_.push_back(item);
}

void SceneDrawer::AddMask(const SpriteMask& m, int group) {
    Vector2 lo, hi;
    if (!m.LocalRect(lo, hi)) return;
    // The new mask is put at the head of its group's list and points to the previous head.
    Mask mask{groups_[static_cast<size_t>(group)].firstMask, {}, {}, {}, {}, 0};
    Affine2 toDevice = view_.Of(m.transform().localToWorldMatrix());
    mask.centre = toDevice((lo + hi) * 0.5f);
    mask.axisX = toDevice.Linear({(hi.x - lo.x) * 0.5f, 0});
    mask.axisY = toDevice.Linear({0, (hi.y - lo.y) * 0.5f});
    // The largest x of axisX cos + axisY sin is the root of the summed squares, so x parts of 3
    // and 4 reach 5 pixels from the centre. This gives a tight box for a turned ellipse too.
    float ex = std::sqrt(mask.axisX.x * mask.axisX.x + mask.axisY.x * mask.axisY.x);
    float ey = std::sqrt(mask.axisX.y * mask.axisX.y + mask.axisY.y * mask.axisY.y);
    // Must come before the segment count, because converting a NaN or infinite float to int is
    // undefined.
    if (!std::isfinite(ex) || !std::isfinite(ey)) return;
    mask.box = {mask.centre.x - ex, mask.centre.y - ey, mask.centre.x + ex, mask.centre.y + ey};
    // Enough sides that the polygon strays from the ellipse by well under a pixel.
    float radius = std::max(mask.axisX.magnitude(), mask.axisY.magnitude());
    // A radius of 100 pixels gets sqrt(100) * 4 = 40 sides. The lower limit of 12 holds for radii
    // up to 9, and the upper limit of 64 from 256 on.
    mask.segments = std::clamp(static_cast<int>(std::sqrt(radius) * 4), 12, 64);
    groups_[static_cast<size_t>(group)].firstMask = static_cast<int>(masks_.size());
    masks_.push_back(mask);
}

void SceneDrawer::Order() {
    std::sort(entries_.begin(), entries_.end(), DrawsBefore);
    // Groups without visible members have no run below and keep this empty range, so the walk
    // steps straight over them.
    for (Group& g : groups_)
        g.childBegin = g.childEnd = 0;
    // Each pass takes one run of entries with the same parent and records it as that group's
    // range.
    for (size_t i = 0; i < entries_.size();) {
        size_t j = i;
        while (j < entries_.size() && entries_[j].parent == entries_[i].parent)
            ++j;
        Group& g = groups_[static_cast<size_t>(entries_[i].parent)];
        g.childBegin = static_cast<int>(i);
        g.childEnd = static_cast<int>(j);
        i = j;
    }
    // Depth first through the groups: a group's members draw together at its place.
    drawOrder_.clear();
    stack_.clear();
    stack_.emplace_back(groups_[0].childBegin, groups_[0].childEnd);
    while (!stack_.empty()) {
        auto& [cursor, end] = stack_.back();
        if (cursor >= end) {
            stack_.pop_back();
            continue;
        }
        // The cursor is moved on before a group is pushed, because the push may reallocate the
        // stack and leave the references to its top dangling. With A, a group of C and D, then B
        // in the world, the order becomes A, C, D, B.
        const Entry& e = entries_[static_cast<size_t>(cursor++)];
        if (e.ref >= 0) {
            drawOrder_.push_back(e.ref);
        } else {
            const Group& g = groups_[static_cast<size_t>(-e.ref - 1)];
            stack_.emplace_back(g.childBegin, g.childEnd);
        }
    }
}

// Particles carry no mask setting and are drawn as if no masks existed.
SpriteMaskInteraction SceneDrawer::InteractionOf(const Item& item) {
    if (item.renderer->renderKind() != RenderComponent::Kind::Sprite)
        return SpriteMaskInteraction::None;
    return static_cast<const SpriteRenderer&>(*item.renderer).maskInteraction;
}

void SceneDrawer::DrawAll(RenderDevice& device) {
    const bool worldMasks = groups_[0].firstMask >= 0;
    size_t i = 0;
    while (i < drawOrder_.size()) {
        const Item& item = items_[static_cast<size_t>(drawOrder_[i])];
        SpriteMaskInteraction mode = InteractionOf(item);
        // An item answers to the masks of its own group and to those of the world, but not to
        // those of a group in between.
        bool masked = worldMasks || groups_[static_cast<size_t>(item.group)].firstMask >= 0;
        if (mode == SpriteMaskInteraction::None || !masked) {
            // Visible inside masks when there are none: nothing shows.
            if (mode != SpriteMaskInteraction::VisibleInsideMask) DrawItem(device, item);
            ++i;
            continue;
        }
        // Neighbours of the same group and interaction share one offscreen layer.
        size_t j = i + 1;
        // Only direct neighbours in draw order are joined; reaching past a different item would
        // change what covers what.
        while (j < drawOrder_.size()) {
            const Item& next = items_[static_cast<size_t>(drawOrder_[j])];
            if (next.group != item.group || InteractionOf(next) != mode) break;
            ++j;
        }
        DrawRun(device, i, j);
        i = j;
    }
}

void SceneDrawer::DrawRun(RenderDevice& device, size_t begin, size_t end) {
    const Item& first = items_[static_cast<size_t>(drawOrder_[begin])];
    Box box = first.box;
    for (size_t k = begin + 1; k < end; ++k) {
        const Box& b = items_[static_cast<size_t>(drawOrder_[k])].box;
        box.Add({b.x0, b.y0});
        box.Add({b.x1, b.y1});
    }
    runMasks_.clear();
    // For an item in the world both entries are group 0, and the break below keeps its masks from
    // being listed twice.
    for (int g : {first.group, 0}) {
        for (int m = groups_[static_cast<size_t>(g)].firstMask; m >= 0;
             m = masks_[static_cast<size_t>(m)].next)
            if (masks_[static_cast<size_t>(m)].box.Overlaps(box)) runMasks_.push_back(m);
        if (first.group == 0) break;
    }
    bool inside = InteractionOf(first) == SpriteMaskInteraction::VisibleInsideMask;
    auto drawAll = [&] {
        for (size_t k = begin; k < end; ++k)
            DrawItem(device, items_[static_cast<size_t>(drawOrder_[k])]);
    };
    // Cuts the box to the screen and rounds outwards to whole pixels: x from 10.2 to 20.7 becomes
    // x = 10 and width 11. A box that is off the screen or turned inside out gets width or height
    // 0.
    auto layerRect = [&](const Box& b) {
        int x0 = static_cast<int>(std::floor(std::max(b.x0, 0.0f)));
        int y0 = static_cast<int>(std::floor(std::max(b.y0, 0.0f)));
        int x1 = static_cast<int>(std::ceil(std::min(b.x1, view_.width)));
        int y1 = static_cast<int>(std::ceil(std::min(b.y1, view_.height)));
        return RectInt{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    };
    if (!inside) {
        // No mask touches the run, so it is drawn directly, without the cost of a layer.
        if (runMasks_.empty()) return drawAll();
        RectInt rect = layerRect(box);
        if (rect.width == 0 || rect.height == 0) return;
        device.BeginLayer(rect);
        drawAll();
        // Cleared only now because drawAll used the same lists. The holes of all the masks then go
        // out in one call.
        vertices_.clear();
        indices_.clear();
        for (int m : runMasks_)
            AppendEllipse(masks_[static_cast<size_t>(m)], vertices_, indices_);
        device.EraseTriangles(vertices_, indices_);
        device.EndLayer(1);
        return;
    }
    // Inside: one layer per mask, the run cut down to that mask's ellipse. Where two such masks
    // overlap the run shows twice.
    for (int m : runMasks_) {
        const Mask& mask = masks_[static_cast<size_t>(m)];
        Box clip{std::max(box.x0, mask.box.x0), std::max(box.y0, mask.box.y0),
                 std::min(box.x1, mask.box.x1), std::min(box.y1, mask.box.y1)};
        RectInt rect = layerRect(clip);
        // The Flat test also guards the division by the determinant in AppendOutside.
        if (rect.width == 0 || rect.height == 0 || mask.Flat()) continue;
        device.BeginLayer(rect);
        drawAll();
        vertices_.clear();
        indices_.clear();
        AppendOutside(mask, rect, vertices_, indices_);
        device.EraseTriangles(vertices_, indices_);
        device.EndLayer(1);
    }
}

void SceneDrawer::AppendEllipse(const Mask& m, std::vector<RenderVertex>& v,
                                std::vector<int>& idx) {
    // Indices count from here, so several ellipses can share one list. Each is a fan around its
    // centre: 12 segments add 13 vertices and 36 indices.
    int base = static_cast<int>(v.size());
    v.push_back({m.centre, Color::clear(), {}});
    for (Vector2 p : Circle(m.segments))
        v.push_back({m.centre + m.axisX * p.x + m.axisY * p.y, Color::clear(), {}});
    for (int k = 0; k < m.segments; ++k) {
        idx.push_back(base);
        idx.push_back(base + 1 + k);
        // The remainder closes the fan: after the last rim point comes the first again.
        idx.push_back(base + 1 + (k + 1) % m.segments);
    }
}

void SceneDrawer::AppendOutside(const Mask& m, const RectInt& rect, std::vector<RenderVertex>& v,
                                std::vector<int>& idx) {
    // A ring from the ellipse out to the same polygon grown to cover the whole rectangle.
    float det = m.Determinant();
    // Distance to the farthest corner, measured in ellipse radii. Corners are enough, since no
    // point of a rectangle lies farther out than its farthest corner.
    float reach = 0;
    for (int cx : {rect.x, rect.x + rect.width})
        for (int cy : {rect.y, rect.y + rect.height}) {
            Vector2 d = Vector2{static_cast<float>(cx), static_cast<float>(cy)} - m.centre;
            // In the ellipse's own frame, where it is the unit circle.
            float u = (d.x * m.axisY.y - d.y * m.axisY.x) / det;
            // u and w solve d = axisX * u + axisY * w.
            float w = (m.axisX.x * d.y - m.axisX.y * d.x) / det;
            reach = std::max(reach, std::sqrt(u * u + w * w));
        }
    // The middle of a polygon's side is nearer than its corners by cos(pi / segments), so the ring
    // is enlarged by that much: reach 2 with 12 segments gives 2 / 0.966 + 0.01, about 2.08. The
    // lower limit of 1 keeps the outer edge from falling inside the ellipse.
    float grow = std::max(1.0f, reach / std::cos(kPi / static_cast<float>(m.segments)) + 0.01f);
    int base = static_cast<int>(v.size());
    for (Vector2 p : Circle(m.segments)) {
        Vector2 r = m.axisX * p.x + m.axisY * p.y;
        // Inner and outer points alternate, so for segment k the inner one is at base + 2k and the
        // outer one right after it.
        v.push_back({m.centre + r, Color::clear(), {}});
        v.push_back({m.centre + r * grow, Color::clear(), {}});
    }
    for (int k = 0; k < m.segments; ++k) {
        int a = base + 2 * k, b = base + 2 * ((k + 1) % m.segments);
        // Two triangles fill the strip between this pair of points and the next.
        for (int i : {a, b, b + 1, a, b + 1, a + 1})
            idx.push_back(i);
    }
}

void SceneDrawer::DrawItem(RenderDevice& device, const Item& item) {
    if (item.renderer->renderKind() == RenderComponent::Kind::Particles)
        return DrawParticles(device, static_cast<const ParticleBurst&>(*item.renderer));
    const auto& r = static_cast<const SpriteRenderer&>(*item.renderer);
    const Sprite& sprite = *r.sprite;
    // Device pixels per source pixel: 108 pixels per unit with a sprite of 100 pixels per unit
    // asks for a texture at scale 1.08.
    float scale = item.toDevice.MaxAxisScale() / sprite.pixelsPerUnit();
    TextureInfo texture = device.SpriteTexture(sprite, scale);
    vertices_.clear();
    indices_.clear();
    AppendSpriteMesh(r, item.toDevice, r.color, vertices_, indices_);
    if (!indices_.empty()) device.DrawTriangles(texture.id, vertices_, indices_);
}

void SceneDrawer::DrawParticles(RenderDevice& device, const ParticleBurst& p) {
    const Sprite* sprite = p.sprite.get();
    float aspect = 1;
    TextureId texture = 0;
    if (sprite && sprite->pixelSize().x > 0) {
        aspect = sprite->pixelSize().y / sprite->pixelSize().x;
        // One texture serves the whole burst, sized for the larger of the two end sizes: 0.5 units
        // at 108 pixels per unit from a sprite 64 pixels wide gives 54 / 64, about 0.84.
        float scale =
            std::max(p.startSize, p.endSize) * view_.pixelsPerUnit / sprite->pixelSize().x;
        texture = device.SpriteTexture(*sprite, scale).id;
    }
    Affine2 toDevice = view_.World();
    vertices_.clear();
    indices_.clear();
    for (const Particle& particle : p.particles()) {
        float size = p.SizeAt(particle);
        Color color = p.ColorAt(particle);
        if (size <= 0 || color.a <= 0) continue;
        float a = particle.rotation * kDeg2Rad;
        // Half the width and half the height of the quad as turned vectors; the particle's size is
        // its width, and the height follows the sprite's aspect.
        Vector2 right = Vector2{std::cos(a), std::sin(a)} * (size * 0.5f);
        Vector2 up = Vector2{-std::sin(a), std::cos(a)} * (size * aspect * 0.5f);
        Vector2 c{particle.position.x, particle.position.y};
        int base = static_cast<int>(vertices_.size());
        // World y runs up while v runs down the texture, so the lower corners take v = 1.
        vertices_.push_back({toDevice(c - right - up), color, {0, 1}});
        vertices_.push_back({toDevice(c + right - up), color, {1, 1}});
        vertices_.push_back({toDevice(c + right + up), color, {1, 0}});
        vertices_.push_back({toDevice(c - right + up), color, {0, 0}});
        for (int k : {0, 1, 2, 0, 2, 3})
            indices_.push_back(base + k);
    }
    // The whole burst goes out in one call, with later particles in the list over earlier ones.
    if (!indices_.empty()) device.DrawTriangles(texture, vertices_, indices_);
}

} // namespace

// Draw empties the frame lists before it fills them, so between frames only their capacity and the
// circle tables are of use.
void RenderScene(Engine& engine, RenderDevice& device) {
    // One set of working lists per drawing thread, reused every frame.
    thread_local SceneDrawer drawer;
    drawer.Draw(engine, device);
}

} // namespace engine
