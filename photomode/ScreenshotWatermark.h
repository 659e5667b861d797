#pragma once

#include "platform/engine/math/Rect.h"
#include "platform/engine/render/Image.h"

namespace Veldra
{

/// The watermark of a screenshot: laid into the lower right corner, 10 pixels from the right edge
/// and 8 from the bottom, blended by its alpha.
class ScreenshotWatermark
{
public:
    ScreenshotWatermark() = delete;

    /// Pixels from the right edge to the watermark.
    static constexpr int kRightMargin = 10;
    /// Pixels from the bottom edge to the watermark.
    static constexpr int kBottomMargin = 8;

    /// Where a `markWidth` x `markHeight` watermark lies on a `width` x `height` shot, columns and
    /// rows counted from the lower left corner, clipped to the shot (empty when nothing is left).
    static engine::Rect Placement(int width, int height, int markWidth, int markHeight);

    /// Blends the watermark into `shot` at its placement; the part outside the shot is dropped.
    static void Apply(engine::Image& shot, const engine::Image& watermark);
};

} // namespace Veldra
