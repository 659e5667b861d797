#include "platform/render/ResolutionScaler.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// Two slow frames in a row step down (one may be a hitch that no scale would have saved);
// half a second of fast ones steps up.
constexpr int SlowFramesToShrink = 2;
constexpr int FastFramesToGrow = 30;
constexpr double OverBudget = 0.95;  ///< share of the budget above which a frame is slow
constexpr double UnderBudget = 0.7;  ///< share below which it is fast
} // namespace

float ResolutionScaler::Update(double frameSeconds, double budgetSeconds, float minimum)
{
    const float floor = std::clamp(minimum, 0.25f, 1.0f);
    const double share = budgetSeconds > 0.0 ? frameSeconds / budgetSeconds : 0.0;
    m_slowFrames = share > OverBudget ? m_slowFrames + 1 : 0;
    m_fastFrames = share < UnderBudget ? m_fastFrames + 1 : 0;
    if (m_slowFrames >= SlowFramesToShrink)
    {
        // Pixels cost in proportion to the area, the square of the scale: aim at 85 % of the budget.
        const double shrink = std::sqrt(OverBudget * 0.9 / share);
        m_scale *= static_cast<float>(std::clamp(shrink, 0.7, 0.95));
        m_slowFrames = 0;
    }
    else if (m_fastFrames >= FastFramesToGrow)
    {
        m_scale *= 1.1f;
        m_fastFrames = 0;
    }
    m_scale = std::clamp(m_scale, floor, 1.0f);
    return m_scale;
}

} // namespace engine
