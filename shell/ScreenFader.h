#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <vector>

namespace engine::ui
{
class Graphic;
}

namespace Quillmar::UI
{

/// Fades a list of graphics between a "solid" and a "clear" render alpha. Fades count real time,
/// so they run while the game is frozen (time scale 0).
class ScreenFader : public engine::Component
{
public:
    /// Render alpha of the faded-on state, 0..1.
    float solidAlpha = 1.0f;
    /// Render alpha of the faded-off state, 0..1.
    float clearAlpha = 0.0f;
    /// The graphics faded; empty entries are skipped.
    std::vector<engine::Ref<engine::ui::Graphic>> graphicsToFade;
    /// Seconds of a fade to `solidAlpha`.
    float fadeOnDuration = 2.0f;
    /// Seconds of a fade to `clearAlpha`.
    float fadeOffDuration = 2.0f;

    /// Seconds of a fade to `solidAlpha`.
    float FadeOnDuration() const { return fadeOnDuration; }
    /// Seconds of a fade to `clearAlpha`.
    float FadeOffDuration() const { return fadeOffDuration; }

    /// Jumps to `clearAlpha`, then fades to `solidAlpha` over `fadeOnDuration`.
    void FadeOn();
    /// Jumps to `solidAlpha`, then fades to `clearAlpha` over `fadeOffDuration`.
    void FadeOff();

protected:
    /// Sets the render alpha of every graphic at once.
    void SetAlpha(float alpha);
    /// Fades every graphic from its current render alpha to `targetAlpha` over `duration` real
    /// seconds.
    void Fade(float targetAlpha, float duration);
};

} // namespace Quillmar::UI
