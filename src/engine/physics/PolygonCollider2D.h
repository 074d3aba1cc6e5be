#pragma once
// One or more closed outlines, each any simple polygon: concave outlines and outlines with more
// corners than one physics shape holds are cut into several convex shapes. Outlines are
// independent (a path inside another is not a hole).

#include "engine/physics/Collider2D.h"

#include <memory>
#include <vector>

namespace engine {

class PolygonCollider2D final : public Collider2D {
public:
    using Paths = std::vector<std::vector<Vector2>>;

    PolygonCollider2D();
    // Made with its outlines from the start, as AddComponent<PolygonCollider2D>(paths): no
    // default box is made and thrown away, and the outlines are cut when the collider goes live.
    explicit PolygonCollider2D(Paths paths);
    // The same with outlines shared with other colliders; a change of path makes its own copy.
    explicit PolygonCollider2D(std::shared_ptr<const Paths> paths);

    int pathCount() const { return static_cast<int>(paths_->size()); }
    // Adds empty paths or drops the last ones.
    void SetPathCount(int count);
    const std::vector<Vector2>& GetPath(int index) const;
    void SetPath(int index, std::vector<Vector2> points);
    void SetPaths(std::vector<std::vector<Vector2>> paths);
    // The first path.
    const std::vector<Vector2>& points() const { return GetPath(0); }
    void SetPoints(std::vector<Vector2> points) { SetPath(0, std::move(points)); }

    void OnEnable() override;

protected:
    void BuildShapes(detail::ShapeBuilder& builder) const override;

private:
    // Cuts the paths into convex pieces; warns once per degenerate path.
    void Decompose();

    // Never null; shared with other colliders made from the same outlines, so never written.
    std::shared_ptr<const Paths> paths_;
    // Convex pieces, shared with other colliders cut from the same outline; none while uncut.
    std::shared_ptr<const std::vector<std::vector<Vector2>>> pieces_;
    // The paths came with the constructor and are not cut yet.
    bool cutPending_ = false;
};

} // namespace engine
