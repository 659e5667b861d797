#pragma once

#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"

#include <optional>

namespace engine
{
struct RectLayout;
}

namespace engine::ui
{

/// Which way a slider's value grows on screen.
enum class SliderDirection
{
    LeftToRight,
    RightToLeft,
    BottomToTop,
    TopToBottom,
};

/// Whether the direction runs along the screen's y axis.
bool IsVertical(SliderDirection direction);
/// Whether the direction runs against its screen axis (leftwards or downwards).
bool IsReversed(SliderDirection direction);

/// Where `screenPoint` lies along `area` in `direction`: 0 at the direction's start, 1 at its end,
/// beyond either outside the area (not clamped). Empty when the area has no length that way.
std::optional<float> FractionAlong(const Rect& area, SliderDirection direction, Vector2 screenPoint);

/// Sets the anchors of `rect` on the direction's axis to `from` and `to` (fractions of the parent in
/// screen order, left to right or bottom to top), leaving the other axis as it is.
void SetAnchorSpan(RectLayout& rect, SliderDirection direction, float from, float to);

} // namespace engine::ui
