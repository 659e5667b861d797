/*
 * Converts between an object's local placement and world space by climbing the parent chain on
 * each call; no world value is stored, so a moved parent shows at once. Positions go through the
 * two point transforms, which undo each other, while rotation and scale combine separately.
 */
#include "platform/engine/SceneNode.h"

#include "platform/engine/SceneObject.h"

namespace engine
{

SceneNode* SceneNode::Parent() const
{
    SceneObject* parent = m_owner.Parent();
    return parent ? &parent->Node() : nullptr;
}

Vector3 SceneNode::TransformPoint(Vector3 local) const
{
    // Scale, then rotate, then offset: the inverse must undo these in the opposite order.
    const Vector3 inParent = m_localRotation * Vector3::Scale(local, m_localScale) + m_localPosition;
    const SceneNode* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vector3 SceneNode::InverseTransformPoint(Vector3 world) const
{
    const SceneNode* parent = Parent();
    const Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    const Vector3 unrotated = m_localRotation.Inverse() * (inParent - m_localPosition);
    // An axis scaled to zero has no inverse; it yields 0 instead of an infinity or NaN.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, m_localScale.x), safeDiv(unrotated.y, m_localScale.y),
            safeDiv(unrotated.z, m_localScale.z)};
}

Vector3 SceneNode::Position() const
{
    const SceneNode* parent = Parent();
    return parent ? parent->TransformPoint(m_localPosition) : m_localPosition;
}

void SceneNode::SetPosition(Vector3 world)
{
    const SceneNode* parent = Parent();
    m_localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Quaternion SceneNode::Rotation() const
{
    const SceneNode* parent = Parent();
    return parent ? parent->Rotation() * m_localRotation : m_localRotation;
}

void SceneNode::SetRotation(Quaternion world)
{
    const SceneNode* parent = Parent();
    m_localRotation = parent ? parent->Rotation().Inverse() * world : world;
}

Vector3 SceneNode::LossyScale() const
{
    const SceneNode* parent = Parent();
    // Multiplies per axis and ignores rotation, so it is inexact under a rotated, unevenly scaled
    // parent.
    return parent ? Vector3::Scale(parent->LossyScale(), m_localScale) : m_localScale;
}

} // namespace engine
