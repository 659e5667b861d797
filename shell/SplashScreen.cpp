/*
 * Fades the splash in on first activation and, after FadeAndLoad, runs a timed exit that requests
 * the main menu scene as the fade out starts.
 */
#include "shell/SplashScreen.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "shell/LevelLoader.h"
#include "shell/ScreenFader.h"

namespace Quillmar::UI
{

void SplashScreen::OnCreated()
{
    screenFader = Object().GetComponent<ScreenFader>();
    if (!screenFader)
        engine::Log::Warning("SplashScreen on " + Object().Name() + " has no ScreenFader; it will not fade");
}

void SplashScreen::OnFirstActive()
{
    if (ScreenFader* fader = screenFader.Get())
        fader->FadeOn();
}

void SplashScreen::FadeAndLoad()
{
    StartRoutine(ExitSequence());
}

engine::Routine SplashScreen::ExitSequence()
{
    co_await engine::WaitSeconds(delay);
    // Stays 0 without a fader, so the load still happens and the last wait adds no time.
    float fadeOff = 0.0f;
    if (ScreenFader* fader = screenFader.Get())
    {
        fader->FadeOff();
        fadeOff = fader->FadeOffDuration();
    }
    LevelLoader::LoadMainMenuLevel();
    // With the defaults, this ends 1 + 2 = 3 s after FadeAndLoad.
    co_await engine::WaitSeconds(fadeOff);
    GetEngine().Destroy(&Object());
}

} // namespace Quillmar::UI
