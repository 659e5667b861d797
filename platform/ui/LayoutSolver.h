#pragma once

#include "platform/ui/LayoutGroup.h"

namespace engine
{
class SceneObject;
}

namespace engine::ui
{

/// The shared steps of automatic layout. Sizes are measured bottom-up (a layout group from its
/// children; a text label from its font size and characters, about half the font size per
/// character and 1.2 font sizes per line; anything else 0; then a layout element's values where
/// set), and placements are applied top-down: size fitters size their own object, then layout
/// groups place its children, then the same for each child. Widths are done before heights.
class LayoutSolver
{
public:
    /// Redoes the layout of `root` and everything below it, width first.
    static void Rebuild(SceneObject& root);
    /// Redoes one axis (0 width, 1 height) of `root` and everything below it.
    static void RebuildAxis(SceneObject& root, int axis);
    /// The sizes `object` asks for along an axis.
    static LayoutSizes SizesOf(const SceneObject& object, int axis);
    /// Whether a layout group places `object`: active, with a rectangle, not ignoring layout.
    static bool TakesPartInLayout(const SceneObject& object);
    /// The object's current size along an axis, canvas units (0 outside a UI tree).
    static float CurrentSize(const SceneObject& object, int axis);
    /// Puts `child` at `position` from its parent's left (axis 0) or top (axis 1) edge with
    /// `size`, anchoring it to that edge.
    static void PlaceAlongAxis(SceneObject& child, int axis, float position, float size);
    /// Gives `object` a size along an axis, keeping its anchors.
    static void SetSizeKeepingAnchors(SceneObject& object, int axis, float size);
    /// True when no enabled layout group or size fitter sits above `object`: it leads its chain.
    static bool IsLayoutRoot(const SceneObject& object);
};

} // namespace engine::ui
