#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace Quillmar::UI
{

class ScreenFader;

/// The first scene's screen: fades its graphics in when first active and, on FadeAndLoad, fades
/// them out, loads the main menu scene and finally removes its own object. Needs a ScreenFader on
/// the same object.
class SplashScreen : public engine::Component
{
public:
    /// The fader of this object, taken at creation.
    engine::Ref<ScreenFader> screenFader;
    /// Seconds (game time) between FadeAndLoad and the fade out.
    float delay = 1.0f;

    /// Starts the exit: wait `delay`, fade out, load the main menu scene, wait for the fade, then
    /// destroy this object. Triggered by the splash scene.
    void FadeAndLoad();

protected:
    void OnCreated() override;
    void OnFirstActive() override;

private:
    engine::Routine ExitSequence();
};

} // namespace Quillmar::UI
