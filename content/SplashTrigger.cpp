/*
 * Ends the splash screen from either a timer or player input, both of which lead to Trigger.
 */
#include "content/SplashTrigger.h"

#include "platform/engine/Engine.h"
#include "shell/ScreenFader.h"
#include "shell/SplashScreen.h"

namespace content
{

void SplashTrigger::OnFirstActive()
{
    m_splash = Object().GetComponent<Quillmar::UI::SplashScreen>();
    const auto* fader = Object().GetComponent<Quillmar::UI::ScreenFader>();
    // Without a fader there is no fade-in to wait for, so the delay is zero.
    StartTimer("fade in done", fader ? fader->FadeOnDuration() : 0.0f, [this] { Trigger(); });
}

void SplashTrigger::OnFrame()
{
    const engine::Input& input = GetEngine().GetInput();
    bool touched = false;
    for (const engine::Touch& touch : input.Touches())
        touched = touched || touch.phase == engine::Touch::Phase::Began;
    if (input.AnyKeyDown() || touched)
        Trigger();
}

void SplashTrigger::Trigger()
{
    if (m_triggered)
        return;
    // Set before the fade is requested, so further input during the fade-out returns early above.
    m_triggered = true;
    CancelTimer("fade in done");
    if (auto* splash = m_splash.Get())
        splash->FadeAndLoad();
}

} // namespace content
