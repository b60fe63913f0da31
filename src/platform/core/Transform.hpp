// Transform: where an object stands — its parent, its ordered children, and its local position,
// rotation and scale; the world values are derived (and cached until something above changes).
// Every change made by anything but the physics world bumps PoseVersion() of the transform and
// of everything below it, and tells a watching PoseWatcher: that is how the physics bridge
// knows which bodies to move.
// A move by the physics world reaches what hangs below the moved transform (a health bar, a
// hidden effect) only when something there is read, or at once where a watched transform hangs
// below: a crowd's children cost nothing in the steps no one looks at them.
// PlaceVersion() leaves out what the physics world moves above: a collider on a child of a
// moving body stays where it was on that body, so the bridge need not look at it again.
#pragma once

#include "platform/core/Math.hpp"
#include "platform/core/PoolAllocator.hpp"

#include <cstdint>
#include <vector>

namespace rw {

class GameObject;
class Transform;

/// A transform's children; their storage is recycled, as copies come and go all the time.
using ChildList = PooledVector<Transform*>;

/// Told whenever a watched transform's PoseVersion changes, with the tag it watches it by. The
/// physics bridge watches the objects its bodies follow, so a step visits only those that moved.
class PoseWatcher {
public:
    virtual void PoseChanged(std::uint32_t tag) = 0;

protected:
    ~PoseWatcher() = default;
};

class Transform {
public:
    GameObject& Object() const { return *_object; }

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    Transform& Root();
    /// Moves under `parent` (null: to the top level). With `keepWorldPose` the world position,
    /// rotation and scale stay; otherwise the local values stay. Moving under one's own
    /// descendant, or between a prototype and a scene object, is refused (nothing changes).
    void SetParent(Transform* parent, bool keepWorldPose = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform& Child(int index) const { return *_children.at(static_cast<std::size_t>(index)); }
    const ChildList& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;

    // Local values.
    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vec3& position);
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quat& rotation);
    Vec3 LocalEulerAngles() const { return rw::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerRotation(degrees)); }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vec3& scale);

    // World values.
    /// Inline for the cases a crowd meets every frame: a top-level object, a cached world
    /// matrix, or a parent that only moves.
    Vec3 Position() const {
        if (!_parent) return _localPosition;
        CatchUp();
        if (!_worldDirty) return Vec3(_localToWorld[3]);
        // The same sum LocalToWorld would make, sparing this object's turn and scale.
        if (!_parent->_worldDirty && _parent->_worldTranslationOnly) {
            return _localPosition + Vec3(_parent->_localToWorld[3]);
        }
        return DerivedPosition();
    }
    void SetPosition(const Vec3& position);
    Quat Rotation() const;
    void SetRotation(const Quat& rotation);
    Vec3 EulerAngles() const { return rw::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerRotation(degrees)); }
    /// The world scale, assuming no skew (each axis multiplied up the chain).
    Vec3 LossyScale() const;

    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    /// Turns the object so that its up direction points along `direction`.
    void SetUp(const Vec3& direction);

    /// Moves by `delta` in world space.
    void Translate(const Vec3& delta) { SetPosition(Position() + delta); }
    /// Turns by `degrees` about the object's own z axis.
    void RotateZ(float degrees) { SetLocalRotation(_localRotation * RotationZ(degrees)); }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    const Mat4& LocalToWorld() const {
        CatchUp();
        return _worldDirty ? BuildLocalToWorld() : _localToWorld;
    }

    /// Changes whenever the world pose changes by anything but the physics world.
    std::uint64_t PoseVersion() const {
        CatchUp();
        return _poseVersion;
    }
    /// Changes like PoseVersion, but not when the physics world moves a transform above this
    /// one: the pose relative to the moved one stays as it was then.
    std::uint64_t PlaceVersion() const { return _placeVersion; }

    /// One watcher at a time; the watcher must stop watching before it or the transform goes.
    void Watch(PoseWatcher& watcher, std::uint32_t tag);
    void Unwatch();
    const PoseWatcher* Watcher() const { return _watcher; }
    std::uint32_t WatchTag() const { return _watchTag; }

    /// For the physics bridge only: the world pose it computed for this object's body.
    /// Does not bump this transform's PoseVersion, but does bump its children's.
    void SetPoseFromPhysics(const Vec2& worldPosition, const Quat* worldRotation);

private:
    friend class GameObject;
    friend class World;
    explicit Transform(GameObject& object) : _object(&object) {}

    const Mat4& BuildLocalToWorld() const;
    Vec3 DerivedPosition() const;
    /// Passes on the moves by physics above this transform that have not reached it yet.
    void CatchUp() const {
        for (const Transform* t = _parent; t; t = t->_parent) {
            if (t->_carryPending) {
                PassOnPendingCarries();
                return;
            }
        }
    }
    void PassOnPendingCarries() const;
    /// As CatchUp, and this transform's own move passed on to its children too.
    void Settle();
    /// Adds `count` watched transforms below every ancestor (negative: takes them away).
    void CountWatchedAbove(std::int64_t count);
    /// A change by anything but physics, here and below.
    void Invalidate();
    /// Bumps both versions and tells the watcher, leaving the cached matrices alone.
    void CountAsMoved();
    /// Below a transform the physics world moved.
    void InvalidateCarried();
    void DetachFromParent();
    void AttachTo(Transform* parent, int index);

    // What physics writes each step for a crowd (parent, version, children, position, dirty
    // flag) shares the first cache line; the cached world matrix follows.
    GameObject* _object;
    Transform* _parent = nullptr;
    std::uint64_t _poseVersion = 1;
    ChildList _children;
    Vec3 _localPosition{0, 0, 0};
    mutable bool _worldDirty = true;
    bool _watched = false;  // in the first line too: a crowd's carried children test it every step
    bool _carryPending = false;  // moved by physics since the children were last told
    // The cached world matrix only moves (no turn, no scale): a child's world position is then
    // its parent's plus its own, without a matrix of its own.
    mutable bool _worldTranslationOnly = false;
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1, 1, 1};
    mutable Mat4 _localToWorld{1};
    std::uint64_t _placeVersion = 1;  // out of the first cache line: physics never writes it
    PoseWatcher* _watcher = nullptr;
    std::uint32_t _watchTag = 0;
    std::uint32_t _watchedBelow = 0;  // watched transforms in the subtree, this one left out
};

}  // namespace rw
