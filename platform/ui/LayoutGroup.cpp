/*
 * Runs the layout solver for a group's subtree, on request for one or both axes and after each
 * frame. In the per-frame case a group below another enabled group or size fitter does nothing,
 * since the solver recurses from the top of the chain.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/LayoutSolver.h"

namespace engine::ui
{

void LayoutGroup::SetLayoutHorizontal()
{
    LayoutSolver::RebuildAxis(Object(), 0);
}

void LayoutGroup::SetLayoutVertical()
{
    LayoutSolver::RebuildAxis(Object(), 1);
}

void LayoutGroup::RebuildNow()
{
    LayoutSolver::Rebuild(Object());
}

std::vector<SceneObject*> LayoutGroup::LayoutChildren() const
{
    std::vector<SceneObject*> children;
    for (const auto& child : Object().Children())
        if (LayoutSolver::TakesPartInLayout(*child))
            children.push_back(child.get());
    return children;
}

float LayoutGroup::AlignmentFraction(int axis) const
{
    // MiddleRight has index 5: column 2 gives 1.0 across and row 1 gives 0.5 down.
    const int index = static_cast<int>(m_childAlignment);
    // The enumeration runs row by row from the upper left: column = index % 3, row = index / 3.
    return 0.5f * static_cast<float>(axis == 0 ? index % 3 : index / 3);
}

void LayoutGroup::OnAfterFrame()
{
    if (LayoutSolver::IsLayoutRoot(Object()))
        LayoutSolver::Rebuild(Object());
}

} // namespace engine::ui
