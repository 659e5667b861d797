/*
 * Runs a graphic's alpha fade: CrossFadeAlpha records the start, target and clock, and OnFrame
 * moves the render alpha linearly until the duration has elapsed.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace engine::ui
{

void Graphic::SetRenderAlpha(float alpha)
{
    m_renderAlpha = alpha;
    m_fading = false;
}

void Graphic::CrossFadeAlpha(float target, float duration, bool ignoreTimeScale)
{
    // Ending zero and negative durations here keeps OnFrame's division by m_fadeDuration valid.
    if (duration <= 0.0f)
    {
        SetRenderAlpha(target);
        return;
    }
    m_fading = true;
    m_fadeRealTime = ignoreTimeScale;
    // A fade begun during another continues from the alpha reached so far, without a jump.
    m_fadeFrom = m_renderAlpha;
    m_fadeTo = target;
    m_fadeDuration = duration;
    m_fadeElapsed = 0.0f;
}

void Graphic::OnFrame()
{
    if (!m_fading)
        return;
    const FrameTime& t = GetEngine().Time();
    m_fadeElapsed += m_fadeRealTime ? t.realDeltaTime : t.deltaTime;
    const float k = std::clamp(m_fadeElapsed / m_fadeDuration, 0.0f, 1.0f);
    m_renderAlpha = m_fadeFrom + (m_fadeTo - m_fadeFrom) * k;
    if (k >= 1.0f)
        m_fading = false;
}

} // namespace engine::ui
