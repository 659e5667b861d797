#include "photomode/ScreenshotWatermark.h"

#include <algorithm>

namespace Veldra
{

engine::Rect ScreenshotWatermark::Placement(int width, int height, int markWidth, int markHeight)
{
    const int left = std::max(0, width - markWidth - kRightMargin);
    const int right = std::min(width, width - kRightMargin);
    const int bottom = std::min(kBottomMargin, height);
    const int top = std::min(height, kBottomMargin + markHeight);
    if (right <= left || top <= bottom)
        return {};
    return {static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(right - left),
            static_cast<float>(top - bottom)};
}

void ScreenshotWatermark::Apply(engine::Image& shot, const engine::Image& watermark)
{
    const engine::Rect area = Placement(shot.Width(), shot.Height(), watermark.Width(), watermark.Height());
    // The watermark's own column of the placement's first column: a watermark wider than the shot
    // loses its left part, as its right edge stays 10 pixels from the shot's.
    const int unclippedLeft = shot.Width() - watermark.Width() - kRightMargin;
    const int firstColumn = static_cast<int>(area.x);
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
        for (int x = firstColumn; x < static_cast<int>(area.x + area.width); ++x)
        {
            // Both images keep their top row first; the placement counts rows from the bottom.
            const int i = x - unclippedLeft;
            const int j = y - kBottomMargin;
            const engine::Color mark = watermark.GetPixel(i, watermark.Height() - 1 - j);
            const int row = shot.Height() - 1 - y;
            const engine::Color under = shot.GetPixel(x, row);
            const float a = mark.a;
            shot.SetPixel(x, row,
                          {under.r + (mark.r - under.r) * a, under.g + (mark.g - under.g) * a,
                           under.b + (mark.b - under.b) * a, under.a});
        }
}

} // namespace Veldra
