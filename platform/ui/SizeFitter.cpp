/*
 * Resizes an object to the minimum or preferred size its layout reports, one axis at a time, and
 * after each frame asks for a rebuild when no active layout group on the same object takes care of
 * it.
 */
#include "platform/ui/SizeFitter.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutSolver.h"

namespace engine::ui
{

void SizeFitter::Fit(int axis)
{
    // Axis 0 is horizontal; any other number is taken as vertical.
    const FitMode mode = axis == 0 ? m_horizontalFit : m_verticalFit;
    if (mode == FitMode::Unconstrained)
        return;
    const LayoutSizes sizes = LayoutSolver::SizesOf(Object(), axis);
    LayoutSolver::SetSizeKeepingAnchors(Object(), axis,
                                        mode == FitMode::MinSize ? sizes.min : sizes.preferred);
}

void SizeFitter::OnAfterFrame()
{
    // A layout group on the same object runs the layout for both.
    for (const LayoutGroup* g : Object().GetComponents<LayoutGroup>())
        if (g->IsActiveAndEnabled())
            return;
    if (LayoutSolver::IsLayoutRoot(Object()))
        LayoutSolver::Rebuild(Object());
}

} // namespace engine::ui
