#pragma once

#include "platform/ui/LayoutGroup.h"

namespace engine::ui
{

/// The direction a linear layout runs in.
enum class LayoutAxis
{
    Horizontal, ///< left to right
    Vertical,   ///< top to bottom
};

/// Puts its children in a row or a column, `spacing` apart. Along each axis the group either
/// controls the children's sizes (from their minimum, preferred and flexible sizes, sharing out
/// what room there is) or leaves them their current sizes; "force expand" gives every child a
/// flexible size of at least 1 on that axis.
class LinearLayout : public LayoutGroup
{
public:
    /// Row or column.
    LayoutAxis Axis() const { return m_axis; }
    void SetAxis(LayoutAxis axis) { m_axis = axis; }
    /// Canvas units between neighbouring children.
    float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing) { m_spacing = spacing; }
    /// Whether the group sets its children's widths (heights) from their layout sizes.
    bool ControlChildWidth() const { return m_controlSize[0]; }
    void SetControlChildWidth(bool on) { m_controlSize[0] = on; }
    bool ControlChildHeight() const { return m_controlSize[1]; }
    void SetControlChildHeight(bool on) { m_controlSize[1] = on; }
    /// Whether every child takes a share of spare width (height).
    bool ForceExpandWidth() const { return m_forceExpand[0]; }
    void SetForceExpandWidth(bool on) { m_forceExpand[0] = on; }
    bool ForceExpandHeight() const { return m_forceExpand[1]; }
    void SetForceExpandHeight(bool on) { m_forceExpand[1] = on; }

    LayoutSizes Measure(int axis) const override;
    void Arrange(int axis) override;

private:
    /// A child's sizes along an axis as this group sees them.
    LayoutSizes ChildSizes(const SceneObject& child, int axis) const;
    int MainAxis() const { return m_axis == LayoutAxis::Horizontal ? 0 : 1; }
    float PaddingAlong(int axis) const;
    float LeadingPadding(int axis) const;

    LayoutAxis m_axis = LayoutAxis::Vertical;
    float m_spacing = 0.0f;
    bool m_controlSize[2] = {false, false};
    bool m_forceExpand[2] = {false, false};
};

} // namespace engine::ui
