#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

#include <optional>

namespace engine
{

class SceneObject;

/// Placement of a user-interface object inside its parent's rectangle (all in canvas pixels).
struct RectLayout
{
    Vector2 anchorMin{0.5f, 0.5f};     ///< lower-left anchor, fraction of the parent rectangle
    Vector2 anchorMax{0.5f, 0.5f};     ///< upper-right anchor, fraction of the parent rectangle
    Vector2 pivot{0.5f, 0.5f};         ///< the point of this rectangle that sits at the anchored position
    Vector2 anchoredPosition{0, 0};    ///< offset of the pivot from the anchors
    Vector2 sizeDelta{100.0f, 100.0f}; ///< size beyond the anchors' span
};

/// Where an object is: local position, rotation and scale relative to its parent object.
/// UI objects also carry a rectangle layout. The parent link is the owning object's parent.
class SceneNode
{
public:
    explicit SceneNode(SceneObject& owner) : m_owner(owner) {}

    Vector3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p) { m_localPosition = p; }
    Quaternion LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion r) { m_localRotation = r; }
    Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s) { m_localScale = s; }

    /// World-space position, rotation and (lossy) scale through the parent chain.
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vector3 LossyScale() const;

    /// Maps a local point to world space.
    Vector3 TransformPoint(Vector3 local) const;
    /// Maps a world point to this node's local space.
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    /// The parent's node, or null for a root object.
    SceneNode* Parent() const;
    SceneObject& Object() const { return m_owner; }

    /// The rectangle layout of a UI object; null for plain objects.
    RectLayout* Rect() { return m_rect ? &*m_rect : nullptr; }
    const RectLayout* Rect() const { return m_rect ? &*m_rect : nullptr; }
    /// Gives this node a rectangle layout (idempotent).
    RectLayout& MakeRect()
    {
        if (!m_rect)
            m_rect.emplace();
        return *m_rect;
    }

private:
    SceneObject& m_owner;
    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale{1, 1, 1};
    std::optional<RectLayout> m_rect;
};

} // namespace engine
