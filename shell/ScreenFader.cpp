/*
 * Runs each fade as a jump to the opposite alpha followed by a timed cross-fade, so it starts from
 * the same value even when it interrupts another.
 */
#include "shell/ScreenFader.h"

#include "platform/ui/Graphic.h"

namespace Quillmar::UI
{

void ScreenFader::SetAlpha(float alpha)
{
    for (const auto& graphic : graphicsToFade)
        if (engine::ui::Graphic* g = graphic.Get())
            g->SetRenderAlpha(alpha);
}

void ScreenFader::Fade(float targetAlpha, float duration)
{
    // The true argument makes the fade ignore the time scale.
    for (const auto& graphic : graphicsToFade)
        if (engine::ui::Graphic* g = graphic.Get())
            g->CrossFadeAlpha(targetAlpha, duration, true);
}

void ScreenFader::FadeOn()
{
    SetAlpha(clearAlpha);
    Fade(solidAlpha, fadeOnDuration);
}

void ScreenFader::FadeOff()
{
    SetAlpha(solidAlpha);
    Fade(clearAlpha, fadeOffDuration);
}

} // namespace Quillmar::UI
