/*
 * Derives world poses from local values and tells caches and watchers when they go stale. The
 * setters store local values, converting world input through the parent's inverse, and then call
 * Invalidate, which marks the subtree dirty; the matrix is rebuilt when next read. A move from
 * SetPoseFromPhysics may instead only set a pending flag, which a reader further down passes on
 * first. DetachFromParent and AttachTo settle pending moves at both ends and keep the ancestors'
 * watched counts right.
 */
#include "platform/core/Transform.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace rw {
namespace {

// An axis with divisor 0 gives 0 instead of infinity or NaN: a world scale of 6 under a parent
// scale of 0 is stored as 0.
Vec3 SafeDivide(const Vec3& a, const Vec3& b) {
    auto div = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

/// Only moves: no turn, no scale (a crowd's spawner, most parents of a run).
bool TranslationOnly(const Mat4& m) {
    // The comparison is exact, so a matrix with rounding error in a column merely takes the
    // general path.
    return m[0] == glm::vec4(1, 0, 0, 0) && m[1] == glm::vec4(0, 1, 0, 0) && m[2] == glm::vec4(0, 0, 1, 0);
}

}  // namespace

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == _parent) return;
    // IsChildOf counts a transform as its own descendant, so this refuses `this` as well as
    // anything below it. A cycle would make the upward walks endless.
    if (parent && parent->IsChildOf(*this)) return;
    if (parent && parent->Object().IsPrototype() != _object->IsPrototype()) return;
    if (_object->_destroyed) return;

    // Read before detaching, because these values are derived through the old parent.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = LossyScale();

    DetachFromParent();
    AttachTo(parent, -1);

    if (keepWorldPose) {
        if (parent) {
            _localPosition = Vec3(glm::inverse(parent->LocalToWorld()) * glm::vec4(position, 1));
            _localRotation = glm::normalize(glm::inverse(parent->Rotation()) * rotation);
            // Undoes the per-axis product of LossyScale: world scale 6 under a parent scale of 3
            // gives local scale 2.
            _localScale = SafeDivide(scale, parent->LossyScale());
        } else {
            _localPosition = position;
            _localRotation = rotation;
            _localScale = scale;
        }
    }
    Invalidate();
    // Comes last, since it may run component callbacks, which then see the new parent and the
    // finished pose.
    _object->GetWorld().OnStructureChanged(*_object);
}

int Transform::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    const int last = static_cast<int>(siblings.size()) - 1;
    // With four children, index 9 becomes 3 and -1 becomes 0.
    const int target = std::clamp(index, 0, last);
    const int current = SiblingIndex();
    if (target == current) return;
    siblings.erase(siblings.begin() + current);
    // The erase has closed the gap, so `target` is the final index: moving a to 2 in [a, b, c, d]
    // gives [b, c, d], then [b, c, a, d].
    siblings.insert(siblings.begin() + target, this);
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()) - 1);
}

void Transform::SetLocalPosition(const Vec3& position) {
    _localPosition = position;
    Invalidate();
}

void Transform::SetLocalRotation(const Quat& rotation) {
    _localRotation = glm::normalize(rotation);
    Invalidate();
}

void Transform::SetLocalScale(const Vec3& scale) {
    _localScale = scale;
    Invalidate();
}

const Mat4& Transform::BuildLocalToWorld() const {
    // Translation * rotation * scale, built column by column: thousands of moving objects ask
    // for this every frame, and three full matrix products cost several times as much.
    const glm::mat3 turn = glm::mat3_cast(_localRotation);
    Mat4 local;
    local[0] = glm::vec4(turn[0] * _localScale.x, 0);
    local[1] = glm::vec4(turn[1] * _localScale.y, 0);
    local[2] = glm::vec4(turn[2] * _localScale.z, 0);
    local[3] = glm::vec4(_localPosition, 1);
    if (!_parent) {
        _localToWorld = local;
    } else {
        const Mat4& parent = _parent->LocalToWorld();
        // Valid only after the LocalToWorld call above, which refreshes the parent's matrix and
        // this flag together.
        if (_parent->_worldTranslationOnly) {
            local[3] += glm::vec4(Vec3(parent[3]), 0);
            _localToWorld = local;
        } else {
            _localToWorld = parent * local;
        }
    }
    _worldTranslationOnly = TranslationOnly(_localToWorld);
    _worldDirty = false;
    return _localToWorld;
}

// Needs a parent; Position handles the top level itself. The general path builds and caches this
// transform's own matrix.
Vec3 Transform::DerivedPosition() const {
    const Mat4& parent = _parent->LocalToWorld();
    if (_parent->_worldTranslationOnly) return _localPosition + Vec3(parent[3]);
    return Vec3(LocalToWorld()[3]);
}

void Transform::SetPosition(const Vec3& position) {
    _localPosition = _parent ? Vec3(glm::inverse(_parent->LocalToWorld()) * glm::vec4(position, 1)) : position;
    Invalidate();
}

Quat Transform::Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }

void Transform::SetRotation(const Quat& rotation) {
    // Solves parent * local = rotation for local, the product that Rotation forms.
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
    Invalidate();
}

Vec3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

void Transform::SetUp(const Vec3& direction) { SetRotation(FromToRotation(Up(), direction) * Rotation()); }

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * glm::vec4(local, 1)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1));
}

// Writes the fields directly, because the setters' Invalidate would bump this transform's own
// versions and tell its watcher.
void Transform::SetPoseFromPhysics(const Vec2& worldPosition, const Quat* worldRotation) {
    if (!_parent) {
        _localPosition = Vec3(worldPosition, _localPosition.z);
    } else {
        // Bodies under a parent that only moves them (the spawner's crowd) spare the inverse,
        // and their own world matrix, which the next reader builds anyway.
        const Mat4& parent = _parent->LocalToWorld();
        if (_parent->_worldTranslationOnly) {
            // With the parent at (5, 0), a body at (7, 1) gets local (2, 1); the local z stays as
            // it was.
            _localPosition = Vec3(worldPosition - Vec2(parent[3]), _localPosition.z);
        } else {
            // Position must be read before the assignment below, as it supplies the world z to
            // keep.
            const Vec3 world(worldPosition, Position().z);
            _localPosition = Vec3(glm::inverse(parent) * glm::vec4(world, 1));
        }
    }
    if (worldRotation) {
        _localRotation =
            glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * *worldRotation : *worldRotation);
    }
    _worldDirty = true;
    if (_children.empty()) return;
    // A watcher below hears of the move in this step; everything else is told when read.
    if (_watchedBelow > 0) {
        _carryPending = false;
        for (Transform* child : _children) child->InvalidateCarried();
    } else {
        // Several moves before the next read collapse into one pass over the children.
        _carryPending = true;
    }
}

void Transform::PassOnPendingCarries() const {
    // From the top: passing on a move reaches every pending one below it on the way.
    Transform* top = nullptr;
    for (Transform* t = _parent; t; t = t->_parent) {
        if (t->_carryPending) top = t;
    }
    // Nothing above `top` is pending, so Settle starts from a state that is already complete.
    if (top) top->Settle();
}

void Transform::Settle() {
    // A pending move from above arrives through InvalidateCarried, which also tells the children
    // and clears the flag; the test below then avoids telling them twice.
    CatchUp();
    if (!_carryPending) return;
    _carryPending = false;
    for (Transform* child : _children) child->InvalidateCarried();
}

void Transform::Watch(PoseWatcher& watcher, std::uint32_t tag) {
    // Moves that happened before the watch began are not the watcher's news.
    CatchUp();
    // Watching again with another tag must not count this transform twice.
    if (!_watched) CountWatchedAbove(1);
    _watcher = &watcher;
    _watchTag = tag;
    _watched = true;
}

void Transform::Unwatch() {
    if (_watched) CountWatchedAbove(-1);
    _watcher = nullptr;
    _watched = false;
}

void Transform::CountWatchedAbove(std::int64_t count) {
    for (Transform* t = _parent; t; t = t->_parent) {
        t->_watchedBelow = static_cast<std::uint32_t>(static_cast<std::int64_t>(t->_watchedBelow) + count);
    }
}

void Transform::Invalidate() {
    CountAsMoved();
    _worldDirty = true;
    _carryPending = false;  // the children are told of more than that move now
    for (Transform* child : _children) child->Invalidate();
}

void Transform::CountAsMoved() {
    ++_poseVersion;
    ++_placeVersion;
    if (_watched) _watcher->PoseChanged(_watchTag);
}

// Leaves _placeVersion alone, unlike Invalidate, because the pose relative to the moved ancestor
// has not changed.
void Transform::InvalidateCarried() {
    ++_poseVersion;
    _worldDirty = true;
    _carryPending = false;
    if (_watched) _watcher->PoseChanged(_watchTag);
    for (Transform* child : _children) child->InvalidateCarried();
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    // What moved this subtree while it hung here reaches it before it leaves.
    CatchUp();
    // The ancestors lose this transform's whole share: two watched below plus itself makes 3. It
    // is taken off while _parent still leads to them.
    const std::int64_t watched = _watchedBelow + (_watched ? 1 : 0);
    if (watched > 0) CountWatchedAbove(-watched);
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    _parent = nullptr;
}

// Expects a transform that has been detached. A negative index, or one past the last child,
// appends.
void Transform::AttachTo(Transform* parent, int index) {
    // The new parent's earlier moves are not this subtree's.
    if (parent) parent->Settle();
    _parent = parent;
    if (!parent) return;
    const std::int64_t watched = _watchedBelow + (_watched ? 1 : 0);
    if (watched > 0) CountWatchedAbove(watched);
    auto& siblings = parent->_children;
    if (index < 0 || index >= static_cast<int>(siblings.size())) {
        siblings.push_back(this);
    } else {
        siblings.insert(siblings.begin() + index, this);
    }
}

}  // namespace rw
