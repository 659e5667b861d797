/*
 * Maps between a slider's direction and screen space: pointer positions become fractions along an
 * area, and fractions become anchors on the matching axis, with y growing upwards.
 */
#include "platform/ui/SliderDirection.h"

#include "platform/engine/SceneNode.h"

namespace engine::ui
{

bool IsVertical(SliderDirection direction)
{
    return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
}

bool IsReversed(SliderDirection direction)
{
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

std::optional<float> FractionAlong(const Rect& area, SliderDirection direction, Vector2 screenPoint)
{
    const bool vertical = IsVertical(direction);
    const float length = vertical ? area.height : area.width;
    // Leaves no zero or negative length to divide by.
    if (length <= 0.0f)
        return std::nullopt;
    const float fraction = (vertical ? screenPoint.y - area.y : screenPoint.x - area.x) / length;
    // A point 25 into a width of 100 gives 0.25 from left to right and 0.75 from right to left.
    return IsReversed(direction) ? 1.0f - fraction : fraction;
}

void SetAnchorSpan(RectLayout& rect, SliderDirection direction, float from, float to)
{
    if (IsVertical(direction))
    {
        rect.anchorMin.y = from;
        rect.anchorMax.y = to;
    }
    else
    {
        rect.anchorMin.x = from;
        rect.anchorMax.x = to;
    }
}

} // namespace engine::ui
