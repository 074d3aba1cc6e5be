/*
 * Lays out the canvases, then walks the object tree of each root canvas, parents before children,
 * and batches the enabled graphics as triangles in device pixels. Alpha, clip and parent rectangle
 * travel down the recursion as arguments, so a node affects its own subtree and not its siblings,
 * while CanvasPass holds what stays the same for one canvas. The batch is borrowed from the event
 * system and has to be between Begin and End while nodes draw.
 */
#include "engine/ui/CanvasRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasParts.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

struct CanvasPass {
    CanvasBatch& batch;
    Matrix34 canvasToDevice;
    float rasterScale;
    float referencePixelsPerUnit;
    RectInt screen;
};

// The device-pixel bounds of a local rectangle.
RectInt DeviceBounds(const Matrix34& m, const Rect& r) {
    float xMin = std::numeric_limits<float>::infinity(), yMin = xMin;
    float xMax = -xMin, yMax = -xMin;
    const Vector3 corners[4] = {{r.xMin(), r.yMin(), 0},
                                {r.xMin(), r.yMax(), 0},
                                {r.xMax(), r.yMax(), 0},
                                {r.xMax(), r.yMin(), 0}};
    // Every corner is transformed because a rotation or the y flip can change which one ends up
    // lowest or leftmost.
    for (const Vector3& c : corners) {
        const Vector3 p = m.MultiplyPoint(c);
        xMin = std::min(xMin, p.x), yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x), yMax = std::max(yMax, p.y);
    }
    // Rounds outwards so partly covered pixels count: 10.2 to 20.5 becomes x 10, width 11.
    const int x = static_cast<int>(std::floor(xMin)), y = static_cast<int>(std::floor(yMin));
    return {x, y, static_cast<int>(std::ceil(xMax)) - x, static_cast<int>(std::ceil(yMax)) - y};
}

RectInt Intersect(const RectInt& a, const RectInt& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    // Disjoint rectangles give a size of zero, not a negative one; DrawNode then skips the
    // children.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Overlaps(const RectInt& a, const RectInt& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

void DrawNode(CanvasPass& pass, Transform& t, const Rect& parentRect, float alpha,
              const std::optional<RectInt>& clip) {
    SceneObject& o = t.gameObject();
    if (!o.activeInHierarchy()) return;
    const CanvasParts p = CanvasParts::Of(o);
    // A group that ignores its parents replaces the inherited alpha: under 0.5, its own 0.8 stays
    // 0.8 instead of becoming 0.4.
    if (p.group) alpha = p.group->ignoreParentGroups ? p.group->alpha() : alpha * p.group->alpha();
    if (alpha <= 0) return;
    const Rect rect = p.rect ? p.rect->RectIn(parentRect) : Rect{};
    const Matrix34 toDevice = pass.canvasToDevice * t.localToWorldMatrix();

    const bool drawOwn = !p.mask || p.mask->showMaskGraphic;
    if (drawOwn && p.graphicCount > 0) {
        // With no clip set, graphics are culled against the whole device surface.
        const RectInt visible = clip ? *clip : pass.screen;
        const RectInt bounds = DeviceBounds(toDevice, rect);
        // Text may spill over its rectangle; only boxed graphics are culled.
        for (int i = 0; i < p.graphicCount; ++i) {
            Graphic* g = p.graphics[i];
            if (!g->enabled()) continue;
            const bool boxed = dynamic_cast<Text*>(g) == nullptr;
            if (boxed && !Overlaps(bounds, visible)) continue;
            pass.batch.SetClip(clip);
            pass.batch.SetElement(toDevice, alpha, pass.rasterScale, pass.referencePixelsPerUnit);
            g->Draw(pass.batch, rect);
        }
    }

    // The node's own graphics used the inherited clip; its own rectangle limits just the children.
    std::optional<RectInt> childClip = clip;
    if (p.clips && p.rect) {
        const RectInt own = DeviceBounds(toDevice, rect);
        childClip = clip ? Intersect(*clip, own) : own;
        if (childClip->width <= 0 || childClip->height <= 0) return;
    }
    for (Transform* child : t.children())
        DrawNode(pass, *child, rect, alpha, childClip);
}

} // namespace

void DrawCanvases(Engine& engine, RenderDevice& device) {
    EventSystem& events = engine.eventSystem();
    events.LayoutCanvases();
    const ScreenSize screen = engine.screen();
    const ScreenSize target = device.size();
    if (screen.width <= 0 || screen.height <= 0 || target.width <= 0 || target.height <= 0) return;
    const float sx = static_cast<float>(target.width) / static_cast<float>(screen.width);
    const float sy = static_cast<float>(target.height) / static_cast<float>(screen.height);
    // Screen pixels (origin bottom left) to device pixels (origin top left, y down).
    Matrix34 screenToDevice;
    // For a 1080x1920 screen on a 540x960 device both ratios are 0.5, so screen y 0 lands on row
    // 960 and y 1920 on row 0.
    screenToDevice.m[0][0] = sx;
    screenToDevice.m[1][1] = -sy;
    screenToDevice.m[1][3] = static_cast<float>(target.height);

    CanvasBatch& batch = events.batch();
    batch.Begin(device);
    for (Canvas* canvas : events.SortedCanvases()) {
        // The larger ratio sets the raster scale, so textures are not chosen too coarse for the
        // finer axis when the two differ.
        CanvasPass pass{batch, screenToDevice * canvas->worldToScreen(),
                        canvas->scaleFactor() * std::max(sx, sy), canvas->referencePixelsPerUnit(),
                        RectInt{0, 0, target.width, target.height}};
        RectTransform& rect = canvas->rectTransform();
        DrawNode(pass, canvas->transform(), rect.rect(), 1, std::nullopt);
    }
    batch.End();
}

} // namespace engine
