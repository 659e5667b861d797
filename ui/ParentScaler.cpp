/*
 * Gives a list of panels the canvas height at the end of a frame, and remembers that height so
 * that unchanged frames cost almost nothing.
 */
#include "ui/ParentScaler.h"

#include <algorithm>

namespace Veldra
{

void ParentScaler::OnAfterFrame()
{
    engine::ui::Canvas* canvas = m_canvas.Get();
    if (!m_scaleWithCanvas || !canvas)
        return;
    canvasRectTransform = &canvas->Object();
    const float height = canvas->Size().y;
    // An empty list leaves before the height is recorded, so panels added later still get sized.
    if ((height == m_lastScaleHeight && m_lastScaleHeight != 0.0f) || m_rectsToScale.empty())
        return;
    m_lastScaleHeight = height;
    // With a maximum of 500, a height of 1080 gives 500 and 400 stays 400. The inner max keeps the
    // upper bound from falling below 0.1, which std::clamp requires.
    const float applied = m_mode == ParentScaleMode::FullScreen
                              ? height
                              : std::clamp(height, 0.1f, std::max(0.1f, m_maxHeight));
    for (const auto& ref : m_rectsToScale)
        if (engine::SceneObject* panel = ref.Get())
            panel->Node().MakeRect().sizeDelta.y = applied;
}

} // namespace Veldra
