/*
 * Measures and places children in a row or column. Measure adds sizes up along the main axis and
 * takes the largest across it, while Arrange turns the object's current size into slots using
 * those same totals. Both go through ChildSizes, so the control and force-expand flags affect
 * measuring and placing alike.
 */
#include "platform/ui/LinearLayout.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/LayoutSolver.h"

#include <algorithm>

namespace engine::ui
{

float LinearLayout::PaddingAlong(int axis) const
{
    return axis == 0 ? Padding().left + Padding().right : Padding().top + Padding().bottom;
}

float LinearLayout::LeadingPadding(int axis) const
{
    return axis == 0 ? Padding().left : Padding().top;
}

LayoutSizes LinearLayout::ChildSizes(const SceneObject& child, int axis) const
{
    LayoutSizes sizes;
    if (m_controlSize[axis])
        sizes = LayoutSolver::SizesOf(child, axis);
    else
    {
        // A child whose size is not controlled reports its current size as both minimum and
        // preferred, so the interpolation in Arrange has nothing to stretch and its layout
        // element's sizes are not consulted.
        const float current = LayoutSolver::CurrentSize(child, axis);
        sizes = {current, current, 0.0f};
    }
    // Raises the weight to at least 1 but keeps a larger one, so a child with weight 3 still gets
    // three times the share of a plain one.
    if (m_forceExpand[axis])
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

LayoutSizes LinearLayout::Measure(int axis) const
{
    const std::vector<SceneObject*> children = LayoutChildren();
    const bool along = axis == MainAxis();
    LayoutSizes total;
    for (const SceneObject* child : children)
    {
        const LayoutSizes c = ChildSizes(*child, axis);
        if (along)
        {
            total.min += c.min;
            total.preferred += c.preferred;
            total.flexible += c.flexible;
        }
        else
        {
            total.min = std::max(total.min, c.min);
            total.preferred = std::max(total.preferred, c.preferred);
            total.flexible = std::max(total.flexible, c.flexible);
        }
    }
    // Three children have two gaps. The test also keeps the unsigned size() - 1 from wrapping
    // round when there are no children.
    if (along && children.size() > 1)
    {
        const float gaps = m_spacing * static_cast<float>(children.size() - 1);
        total.min += gaps;
        total.preferred += gaps;
    }
    total.min += PaddingAlong(axis);
    total.preferred += PaddingAlong(axis);
    return total;
}

void LinearLayout::Arrange(int axis)
{
    const std::vector<SceneObject*> children = LayoutChildren();
    const float size = LayoutSolver::CurrentSize(Object(), axis);
    const float inner = size - PaddingAlong(axis);
    const float alignment = AlignmentFraction(axis);

    if (axis != MainAxis())
    {
        for (SceneObject* child : children)
        {
            // Across the main axis each child is placed on its own. With 100 units inside the
            // padding, a child preferring 60 gets 60, or all 100 if flexible; a minimum of 120
            // wins over both and the child overflows.
            const LayoutSizes c = ChildSizes(*child, axis);
            const float current = LayoutSolver::CurrentSize(*child, axis);
            const float childSize =
                m_controlSize[axis]
                    ? std::max(c.min, c.flexible > 0.0f ? inner : std::min(inner, c.preferred))
                    : current;
            LayoutSolver::PlaceAlongAxis(*child, axis, LeadingPadding(axis) + (inner - childSize) * alignment,
                                         childSize);
        }
        return;
    }

    // These totals include padding and gaps, so they are compared with the full size, not with the
    // inner one.
    const LayoutSizes total = Measure(axis);
    // Between the minimum and the preferred total, every child grows from its minimum towards its
    // preferred size by the same fraction; beyond the preferred total, flexible children share the
    // rest by weight, and without any the whole row moves by the alignment.
    const float lerp = total.preferred > total.min
                           ? std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f)
                           : 1.0f;
    const float surplus = size - total.preferred;
    const float perFlexible = surplus > 0.0f && total.flexible > 0.0f ? surplus / total.flexible : 0.0f;
    float position = LeadingPadding(axis);
    if (surplus > 0.0f && total.flexible <= 0.0f)
        position += surplus * alignment;
    for (SceneObject* child : children)
    {
        const LayoutSizes c = ChildSizes(*child, axis);
        // Two children with minimum 20, preferred 60 and spacing 10 total 50 and 130. At size 90
        // the fraction is 0.5, so both slots are 40, at 0 and 50. At size 170 with weights 1 and
        // 3, the surplus of 40 gives 10 per weight and slots of 70 and 90.
        const float slot = c.min + (c.preferred - c.min) * lerp + c.flexible * perFlexible;
        if (m_controlSize[axis])
            LayoutSolver::PlaceAlongAxis(*child, axis, position, slot);
        else
        {
            // The child keeps its size and is aligned inside its slot, which is larger only when
            // force expand gave it a share of the surplus.
            const float current = LayoutSolver::CurrentSize(*child, axis);
            LayoutSolver::PlaceAlongAxis(*child, axis, position + (slot - current) * alignment, current);
        }
        position += slot + m_spacing;
    }
}

} // namespace engine::ui
