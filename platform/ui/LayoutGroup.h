#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/math/Vector2.h"

#include <vector>

namespace engine
{
class SceneObject;
}

namespace engine::ui
{

/// Where children sit in the room a layout group leaves over.
enum class LayoutAlignment
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// Room kept free inside a layout group's rectangle, canvas units.
struct LayoutPadding
{
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

/// The sizes an object asks of the layout group it sits in, along one axis, canvas units.
struct LayoutSizes
{
    float min = 0.0f;       ///< never smaller than this
    float preferred = 0.0f; ///< the size it would like, at least `min`
    float flexible = 0.0f;  ///< weight of its share of spare room; 0 takes none
};

/// Places the children of its object (those active, with a rectangle, not ignoring layout) inside
/// the object's rectangle, and reports the sizes it needs to a group or fitter above it. The
/// layout is redone after every frame (by the topmost layout component of a chain, for the whole
/// chain) and at once on request. Children are placed from the parent's upper-left corner; their
/// anchors are moved there. Node scales of children are not taken into account.
class LayoutGroup : public Component
{
public:
    /// Room kept free inside the rectangle.
    const LayoutPadding& Padding() const { return m_padding; }
    void SetPadding(const LayoutPadding& padding) { m_padding = padding; }
    /// Where the children sit in room left over.
    LayoutAlignment ChildAlignment() const { return m_childAlignment; }
    void SetChildAlignment(LayoutAlignment alignment) { m_childAlignment = alignment; }

    /// What the group needs along an axis (0 width, 1 height), from its children.
    virtual LayoutSizes Measure(int axis) const = 0;
    /// Places the children along an axis inside the object's current rectangle.
    virtual void Arrange(int axis) = 0;

    /// Redoes the layout of this group's subtree along one axis now.
    void SetLayoutHorizontal();
    void SetLayoutVertical();
    /// Redoes the layout of this group's subtree now, width first.
    void RebuildNow();

    /// The children this group lays out, in order.
    std::vector<SceneObject*> LayoutChildren() const;
    /// Fraction of the spare room placed before the children along an axis (0 left/top .. 1).
    float AlignmentFraction(int axis) const;

protected:
    void OnAfterFrame() override;

private:
    LayoutPadding m_padding;
    LayoutAlignment m_childAlignment = LayoutAlignment::UpperLeft;
};

} // namespace engine::ui
