/*
 * Keeps a root canvas fitted to the screen. UpdateForScreen derives the canvas size from the
 * screen and scale factor, then sets the transform so that one canvas unit covers scaleFactor_
 * pixels, either directly in pixel space or on a plane in front of a camera. It also stores the
 * matrix from world space to pixels. Nested canvases skip this and take their size from their own
 * rectangle.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

namespace {
bool Near(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f &&
           std::fabs(a.z - b.z) < 1e-4f;
}

// The affine map a camera applies from world points to screen pixels.
Matrix34 CameraWorldToScreen(const Camera& camera) {
    // The map is affine, so four probes define it: the image of the origin is the translation
    // column, and the shift caused by one unit along each axis is that axis's column.
    const Vector3 origin = camera.WorldToScreenPoint({0, 0, 0});
    const Vector3 axes[3] = {camera.WorldToScreenPoint({1, 0, 0}) - origin,
                             camera.WorldToScreenPoint({0, 1, 0}) - origin,
                             camera.WorldToScreenPoint({0, 0, 1}) - origin};
    Matrix34 m;
    m.m[0][3] = origin.x;
    m.m[1][3] = origin.y;
    m.m[2][3] = origin.z;
    for (int c = 0; c < 3; ++c) {
        m.m[0][c] = axes[c].x;
        m.m[1][c] = axes[c].y;
        m.m[2][c] = axes[c].z;
    }
    return m;
}
} // namespace

void Canvas::Awake() {
    rect_ = &RectOf(gameObject());
}

void Canvas::OnEnable() {
    gameObject().engine().eventSystem().AddCanvas(*this);
    // Fits the canvas at once, so its size and scale are right before the next layout pass.
    UpdateForScreen(gameObject().engine().screen());
}

void Canvas::OnDisable() {
    gameObject().engine().eventSystem().RemoveCanvas(*this);
}

RectTransform& Canvas::rectTransform() const {
    if (rect_ && rect_->gameObject().GetComponent<RectTransform>() == rect_) return *rect_;
    return RectOf(gameObject());
}

bool Canvas::isRootCanvas() const {
    // Parent canvases that are disabled or inactive do not count, so a nested canvas becomes a
    // root when they are switched off.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled())
            return false;
    return true;
}

Vector2 Canvas::size() const {
    return isRootCanvas() ? size_ : rectTransform().rect().size();
}

void Canvas::UpdateForScreen(ScreenSize screen) {
    RectTransform& rect = rectTransform();
    if (!isRootCanvas()) {
        // Gives up the size that was driven while this canvas was a root.
        rect.ReleaseDrive();
        return;
    }
    // An empty screen keeps the last layout and avoids dividing by a zero height below.
    if (screen.width <= 0 || screen.height <= 0) return;
    if (CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        scaleFactor_ = scaler->ScaleFactorFor(screen);
        referencePixelsPerUnit_ = scaler->referencePixelsPerUnit;
    }
    const auto w = static_cast<float>(screen.width);
    const auto h = static_cast<float>(screen.height);
    size_ = {w / scaleFactor_, h / scaleFactor_};
    rect.DriveSize(size_);

    Camera* camera = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    if (camera && !camera->isActiveAndEnabled()) camera = nullptr;
    Vector3 position{w * 0.5f, h * 0.5f, 0};
    Quaternion rotation = Quaternion::identity();
    float worldScale = scaleFactor_;
    if (camera) {
        const Transform& view = camera->transform();
        position = view.position() + view.forward() * planeDistance;
        rotation = view.rotation();
        // An orthographic camera shows twice its orthographicSize over the screen height. With
        // size 5 and 1920 pixels, a pixel is 10 / 1920 world units.
        worldScale *= 2 * camera->orthographicSize / h;
        worldToScreen_ = CameraWorldToScreen(*camera);
    } else {
        worldToScreen_ = Matrix34{};
    }

    Transform& t = transform();
    // Position, rotation and scale are written only when they differ, so a canvas at rest does not
    // touch its transform every frame.
    if (!Near(t.position(), position)) t.SetPosition(position);
    if (!(t.rotation() == rotation)) t.SetRotation(rotation);
    Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3::one();
    // Divides out the parent's scale so the world scale comes out as wanted: under a parent scaled
    // by 2, a world scale of 1 needs a local 0.5. A parent scale near zero leaves the value
    // undivided.
    auto divide = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    const Vector3 scale{divide(worldScale, parentScale.x), divide(worldScale, parentScale.y),
                        divide(1, parentScale.z)};
    if (!Near(t.localScale(), scale)) t.SetLocalScale(scale);
}

} // namespace engine
