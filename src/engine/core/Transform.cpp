/*
 * Stores each transform's local pose and derives its world matrix, rotation and scale on demand. A
 * setter writes the local values and calls Changed, which marks this transform and its descendants
 * dirty; the next world getter recomputes, pulling dirty parents up to date first. Changes made by
 * the game are also queued for physics where a physics user is attached, while poses written by
 * physics are not queued back. The tree itself is held in child lists and, for transforms without
 * a parent, in the engine's root lists.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// (+0, +0, +0, 1) bit for bit: composing or inverting it with another such one gives it back.
bool IsExactIdentity(Quaternion q) {
    // Comparing with == would let -0 pass as +0, so the bits are tested instead.
    return std::bit_cast<uint32_t>(q.x) == 0 && std::bit_cast<uint32_t>(q.y) == 0 &&
           std::bit_cast<uint32_t>(q.z) == 0 && q.w == 1;
}

// Rotating by a quaternion with no axis part gives back every vector without a -0 in it exactly.
bool KeepsVectors(Quaternion r, Vector3 s) {
    const auto plain = [](float v) { return v != 0 || !std::signbit(v); };
    return r.x == 0 && r.y == 0 && r.z == 0 && r.w == 1 && plain(s.x) && plain(s.y) && plain(s.z);
}
bool SameBits(const Quaternion& a, const Quaternion& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The local rotation that shows `q` under a parent turned by `parent`. A level's pieces are
// placed under a few bar angles: the last results are kept, keyed by their inputs bit for bit.
Quaternion LocalRotationUnder(const Quaternion& parent, const Quaternion& q) {
    // A small ring per thread, so no lock is needed. The ninth distinct input pair overwrites the
    // oldest entry, and the used flag keeps unfilled entries from matching.
    struct Entry {
        Quaternion parent, q, local;
        bool used;
    };
    static constexpr size_t kSize = 8;
    thread_local constinit Entry entries[kSize] = {};
    thread_local constinit size_t next = 0;
    for (const Entry& e : entries)
        if (e.used && SameBits(e.parent, parent) && SameBits(e.q, q)) return e.local;
    const Quaternion local = (Quaternion::Inverse(parent) * q).normalized();
    entries[next] = {parent, q, local, true};
    next = (next + 1) % kSize;
    return local;
}
} // namespace

// The first three columns are the scaled axes after rotation and the fourth is the translation. A
// quarter turn about z with scale (2, 1, 1) gives (0, 2, 0) as first column. The short path writes
// only the diagonal and the translation, so it relies on a new Matrix34 holding zeros elsewhere.
Matrix34 Matrix34::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix34 out;
    // Most pieces are unrotated: the same matrix without the three rotations.
    if (KeepsVectors(r, s)) {
        out.m[0][0] = s.x, out.m[1][1] = s.y, out.m[2][2] = s.z;
        out.m[0][3] = t.x, out.m[1][3] = t.y, out.m[2][3] = t.z;
        return out;
    }
    Vector3 cx = r * Vector3{s.x, 0, 0};
    Vector3 cy = r * Vector3{0, s.y, 0};
    Vector3 cz = r * Vector3{0, 0, s.z};
    out.m[0][0] = cx.x, out.m[1][0] = cx.y, out.m[2][0] = cx.z;
    out.m[0][1] = cy.x, out.m[1][1] = cy.y, out.m[2][1] = cy.z;
    out.m[0][2] = cz.x, out.m[1][2] = cz.y, out.m[2][2] = cz.z;
    out.m[0][3] = t.x, out.m[1][3] = t.y, out.m[2][3] = t.z;
    return out;
}

// The fourth row is implied as (0, 0, 0, 1), which is why only column 3 adds this matrix's
// translation. The right-hand matrix is applied to a point first.
Matrix34 Matrix34::operator*(const Matrix34& o) const {
    Matrix34 out;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            float v = m[r][0] * o.m[0][c] + m[r][1] * o.m[1][c] + m[r][2] * o.m[2][c];
            if (c == 3) v += m[r][3];
            out.m[r][c] = v;
        }
    }
    return out;
}

Vector3 Matrix34::MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix34::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix34 Matrix34::Inverse() const {
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    Matrix34 out;
    // The determinant shrinks with the cube of a uniform scale: 1e-7 on every axis gives 1e-21 and
    // already counts as zero. The translation is cleared too, so every point then maps to the
    // origin.
    if (std::fabs(det) < 1e-20f) {
        // A zero scale has no inverse; a zero matrix keeps results finite.
        for (auto& row : out.m)
            for (float& v : row)
                v = 0;
        return out;
    }
    float s = 1.0f / det;
    out.m[0][0] = (e * i - f * h) * s;
    out.m[0][1] = (c * h - b * i) * s;
    out.m[0][2] = (b * f - c * e) * s;
    out.m[1][0] = (f * g - d * i) * s;
    out.m[1][1] = (a * i - c * g) * s;
    out.m[1][2] = (c * d - a * f) * s;
    out.m[2][0] = (d * h - e * g) * s;
    out.m[2][1] = (b * g - a * h) * s;
    out.m[2][2] = (a * e - b * d) * s;
    // Undoing p = M * x + t gives x = M^-1 * p - M^-1 * t, hence the negated, transformed
    // translation. With scale 2 and offset 6 the inverse has scale 0.5 and offset -3, so 10 maps
    // back to 2.
    Vector3 t{m[0][3], m[1][3], m[2][3]};
    Vector3 it = out.MultiplyVector(t);
    out.m[0][3] = -it.x, out.m[1][3] = -it.y, out.m[2][3] = -it.z;
    return out;
}

// The owner gives the transform its name once its own is set. The transform goes with its owner,
// so handles to it share the owner's slot.
Transform::Transform(SceneObject& owner)
    : Object(SharedLife{static_cast<const Object&>(owner).life()}), object_(&owner) {}

// The queue slot is set to null, not erased, because other queued transforms remember their own
// positions in it. Code that walks the queue must skip nulls.
Transform::~Transform() {
    if (physicsQueueIndex_ != kNotQueued)
        object_->engine().physicsQueue_[physicsQueueIndex_] = nullptr;
}

// Game writes made while nobody was attached only set physicsDirty_, so the first user has to
// catch up on them here.
void Transform::AddPhysicsUser() {
    ++physicsUsers_;
    if (physicsDirty_) QueueForPhysics();
}

// The stored index doubles as the "already queued" mark, so a transform moved many times takes one
// slot.
void Transform::QueueForPhysics() {
    if (physicsQueueIndex_ != kNotQueued) return;
    std::vector<Transform*>& queue = object_->engine().physicsQueue_;
    physicsQueueIndex_ = queue.size();
    queue.push_back(this);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// Each path part is matched against direct children and the first match in sibling order is taken,
// without going back. If two children are named "a" and only the second holds "b", "a/b" finds
// nothing. An empty path gives null too.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children_) {
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

// A transform counts as its own child here, which is how SetParent also refuses to put one under
// itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

namespace {

template <class List>
size_t IndexIn(const List& list, const Transform* t) {
    return static_cast<size_t>(std::find(list.begin(), list.end(), t) - list.begin());
}

// The index applies to the list after removal and is limited to its end: moving a to 1 in [a, b,
// c] gives [b, a, c].
template <class List>
void MoveWithin(List& list, Transform* t, size_t index) {
    auto it = std::find(list.begin(), list.end(), t);
    if (it == list.end()) return;
    list.erase(it);
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), t);
}

} // namespace

size_t Transform::GetSiblingIndex() const {
    return parent_ ? IndexIn(parent_->children_, this)
                   : IndexIn(object_->engine().rootsOf(*object_), this);
}

void Transform::SetSiblingIndex(size_t index) {
    if (parent_)
        MoveWithin(parent_->children_, this, index);
    else
        MoveWithin(object_->engine().rootsOf(*object_), this, index);
}

void Transform::SetAsLastSibling() {
    // The largest size_t, which MoveWithin cuts down to the end of the list.
    SetSiblingIndex(static_cast<size_t>(-1));
}

// Afterwards the transform is in no list at all, so the caller must add it to a parent or to the
// roots, as SetParent does.
void Transform::DetachFromParent() {
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        parent_ = nullptr;
    } else {
        object_->engine().RemoveRoot(*this);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Debug::LogError("Cannot parent '{}' under its own child '{}'", object_->name(),
                        parent->gameObject().name());
        return;
    }
    Vector3 wp, ws;
    Quaternion wr;
    // The world pose has to be read before the link is cut, since a dirty transform works it out
    // through its old parent.
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    DetachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        // sceneId() reads this field on roots only, so the copy matters to it once this object is
        // a root again.
        object_->sceneId_ = parent->gameObject().sceneId();
    } else {
        object_->engine().AddRoot(*this);
    }
    if (worldPositionStays) {
        if (parent) {
            localPosition_ = parent->InverseTransformPoint(wp);
            localRotation_ = (Quaternion::Inverse(parent->rotation()) * wr).normalized();
            Vector3 ps = parent->lossyScale();
            // A world scale of 6 under a parent scale of 2 becomes 3 locally. An axis the parent
            // flattens to zero cannot be restored and gets 0 instead of an infinity.
            auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
            localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Caches are marked before the hierarchy change, so callbacks run by activation read the new
    // pose.
    Changed(true);
    object_->HierarchyChanged();
}

// byGame is false for poses that come from physics: world caches still go stale, but nothing is
// queued to be sent back. The engine is notified only when this write reaches a physics user here
// or newly reaches one below.
void Transform::Changed(bool byGame) {
    if (byGame) {
        physicsDirty_ = true;
        if (physicsUsers_ > 0) QueueForPhysics();
    }
    worldDirty_ = true;
    const bool followed = MarkDescendants(byGame);
    if (byGame && (followed || physicsUsers_ > 0)) object_->engine().NoteTransformWrite();
}

// Recomputing a child first cleans its ancestors, so everything below a world-dirty transform is
// dirty as well and can be skipped. A game write also needs physicsDirty_ set: after a physics
// move a child may be world-dirty only, and its subtree must still be visited.
bool Transform::MarkDescendants(bool byGame) {
    bool followed = false;
    for (Transform* c : children_) {
        // An already marked subtree was counted when it was marked.
        if (c->worldDirty_ && (!byGame || c->physicsDirty_)) continue;
        c->worldDirty_ = true;
        if (byGame) {
            c->physicsDirty_ = true;
            if (c->physicsUsers_ > 0) {
                c->QueueForPhysics();
                followed = true;
            }
        }
        // The call must run for each child. Writing it as followed || ... would leave later
        // subtrees unmarked after the first hit.
        followed |= c->MarkDescendants(byGame);
    }
    return followed;
}

// The first parent getter climbs through dirty ancestors and refreshes them, so the later parent
// reads find clean caches.
void Transform::Recompute() const {
    Matrix34 local = Matrix34::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        localToWorld_ = parent_->localToWorldMatrix() * local;
        const Quaternion parentRotation = parent_->rotation();
        // Skipping the product keeps an unrotated chain at exact identity bits, which the short
        // path of SetPositionAndRotation tests for.
        worldRotation_ = IsExactIdentity(parentRotation) && IsExactIdentity(localRotation_)
                             ? localRotation_
                             : (parentRotation * localRotation_).normalized();
        // Scales multiply axis by axis and ignore rotation, so under a turned parent with uneven
        // scale this only approximates the matrix.
        lossyScale_ = Vector3::Scale(parent_->lossyScale(), localScale_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    worldDirty_ = false;
    inverseDirty_ = true;
}

// The reference shows the cache itself and changes with the next recompute; copy it to keep an old
// pose.
const Matrix34& Transform::localToWorldMatrix() const {
    if (worldDirty_) Recompute();
    return localToWorld_;
}

Vector3 Transform::position() const {
    const Matrix34& m = localToWorldMatrix();
    return {m.m[0][3], m.m[1][3], m.m[2][3]};
}

Quaternion Transform::rotation() const {
    if (worldDirty_) Recompute();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    if (worldDirty_) Recompute();
    return lossyScale_;
}

const Matrix34& Transform::worldToLocalMatrix() const {
    // This call must come before the inverseDirty_ test, because recomputing is what sets that
    // flag. Testing first could return the inverse of an old pose.
    const Matrix34& world = localToWorldMatrix();
    if (inverseDirty_) {
        worldToLocal_ = world.Inverse();
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return worldToLocalMatrix().MultiplyPoint(p);
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Changed(true);
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Changed(true);
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Changed(true);
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = p;
    localRotation_ = q.normalized();
    Changed(true);
}

void Transform::SetPosition(Vector3 p) {
    // Under a parent at x = 10 with scale 2, world x = 16 is stored as local 3.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Changed(true);
}

void Transform::SetRotation(Quaternion q) {
    q = q.normalized();
    // World rotation is parent times local, so the parent's inverse goes on the left: 90 degrees
    // under a parent turned by 30 about the same axis is stored as 60.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q;
    Changed(true);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    // Pieces are placed unrotated under an unrotated parent: the same result without the maths.
    if (IsExactIdentity(q) && (!parent_ || IsExactIdentity(parent_->rotation()))) {
        // The parent may still be moved or scaled, so only the rotation maths can be left out.
        localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
        localRotation_ = q;
        Changed(true);
        return;
    }
    q = q.normalized();
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = parent_ ? LocalRotationUnder(parent_->rotation(), q) : q;
    Changed(true);
}

// Changed(false) refreshes world caches without marking the pose for physics, which would
// otherwise receive its own result. Without a parent q is stored as given, so it should arrive
// with unit length.
void Transform::SetWorldPoseFromPhysics(Vector3 p, Quaternion q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q;
    Changed(false);
}

} // namespace engine
