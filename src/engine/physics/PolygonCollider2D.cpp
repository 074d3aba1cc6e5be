#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/Log.h"
#include "engine/physics/Box2DInternal.h"
#include "engine/physics/PolygonDecomposition.h"

#include <cstring>
#include <memory>

namespace engine {

namespace {

using Pieces = std::vector<std::vector<Vector2>>;

// The last outlines cut on this thread with their pieces: a level's planks come in a few sizes, and
// the cut of an outline depends on its corners alone. Only clean cuts are kept, so that a bad
// outline still warns every time.
struct CutCache {
    static constexpr size_t kSize = 16;
    struct Entry {
        std::vector<Vector2> path;
        std::shared_ptr<const Pieces> pieces;
    };
    Entry entries[kSize];
    size_t next = 0;

    // The same corners bit for bit: -0 and +0, or two NaNs, are told apart as the cut would.
    static bool Same(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector2)) == 0);
    }
    std::shared_ptr<const Pieces> Find(const std::vector<Vector2>& path) const {
        for (const Entry& e : entries)
            if (e.pieces && Same(e.path, path)) return e.pieces;
        return nullptr;
    }
    void Keep(const std::vector<Vector2>& path, std::shared_ptr<const Pieces> pieces) {
        Entry& e = entries[next];
        next = (next + 1) % kSize;
        e.path = path;
        e.pieces = std::move(pieces);
    }
};

CutCache& Cuts() {
    thread_local CutCache cache;
    return cache;
}

} // namespace

PolygonCollider2D::PolygonCollider2D()
    : paths_(std::make_shared<const Paths>(
          Paths{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}})),
      pieces_(std::make_shared<const Pieces>(*paths_)) {}

PolygonCollider2D::PolygonCollider2D(Paths paths)
    : paths_(std::make_shared<const Paths>(std::move(paths))), cutPending_(true) {}

PolygonCollider2D::PolygonCollider2D(std::shared_ptr<const Paths> paths)
    : paths_(paths ? std::move(paths) : std::make_shared<const Paths>()), cutPending_(true) {}

void PolygonCollider2D::OnEnable() {
    if (cutPending_) {
        cutPending_ = false;
        Decompose();
    }
    Collider2D::OnEnable();
}

void PolygonCollider2D::SetPathCount(int count) {
    Paths paths = *paths_;
    paths.resize(static_cast<size_t>(std::max(count, 0)));
    paths_ = std::make_shared<const Paths>(std::move(paths));
    Decompose();
    ShapeChanged();
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    static const std::vector<Vector2> none;
    if (index < 0 || index >= pathCount()) return none;
    return (*paths_)[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0) {
        Debug::LogError("PolygonCollider2D on '{}': path index {} is negative", name(), index);
        return;
    }
    Paths paths = *paths_;
    if (index >= pathCount()) paths.resize(static_cast<size_t>(index) + 1);
    paths[static_cast<size_t>(index)] = std::move(points);
    paths_ = std::make_shared<const Paths>(std::move(paths));
    Decompose();
    ShapeChanged();
}

void PolygonCollider2D::SetPaths(std::vector<std::vector<Vector2>> paths) {
    paths_ = std::make_shared<const Paths>(std::move(paths));
    Decompose();
    ShapeChanged();
}

void PolygonCollider2D::Decompose() {
    cutPending_ = false;
    pieces_.reset();
    // One outline's pieces are shared with every collider cut the same; several are gathered.
    std::shared_ptr<Pieces> gathered;
    const Paths& paths = *paths_;
    for (size_t i = 0; i < paths.size(); ++i) {
        // An empty path is a slot waiting to be filled, not a mistake.
        if (paths[i].empty()) continue;
        CutCache& cuts = Cuts();
        std::shared_ptr<const Pieces> cut = cuts.Find(paths[i]);
        if (!cut) {
            ConvexDecomposition made = DecomposeConvex(paths[i], b2_maxPolygonVertices);
            if (made.degenerate) {
                Debug::LogWarning(
                    "PolygonCollider2D on '{}': path {} has fewer than 3 corners or no "
                    "area; it makes no shape",
                    name(), i);
                continue;
            }
            if (made.selfIntersecting) {
                Debug::LogWarning("PolygonCollider2D on '{}': path {} crosses itself; only part of "
                                  "it makes shapes",
                                  name(), i);
            }
            cut = std::make_shared<const Pieces>(std::move(made.pieces));
            if (!made.selfIntersecting) cuts.Keep(paths[i], cut);
        }
        if (!pieces_) {
            pieces_ = std::move(cut);
            continue;
        }
        if (!gathered) {
            gathered = std::make_shared<Pieces>(*pieces_);
            pieces_ = gathered;
        }
        gathered->insert(gathered->end(), cut->begin(), cut->end());
    }
}

void PolygonCollider2D::BuildShapes(detail::ShapeBuilder& builder) const {
    const Vector2 o = offset();
    if (!pieces_) return;
    std::vector<Vector2> many;
    for (const auto& piece : *pieces_) {
        // Pieces hold at most one shape's corners; a longer one is left to AddConvex to refuse.
        Vector2 few[b2_maxPolygonVertices];
        Vector2* corners = few;
        if (piece.size() > b2_maxPolygonVertices) {
            many.resize(piece.size());
            corners = many.data();
        }
        for (size_t i = 0; i < piece.size(); ++i)
            corners[i] = piece[i] + o;
        builder.AddConvex(std::span<const Vector2>(corners, piece.size()));
    }
}

} // namespace engine
