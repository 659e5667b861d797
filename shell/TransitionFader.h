#pragma once

#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"
#include "shell/ScreenFader.h"

namespace Quillmar::UI
{

/// A fader made from a template that fades to solid, holds, fades back and removes its object
/// `lifeTime` seconds after it started. Its waits count game time.
class TransitionFader : public ScreenFader
{
public:
    /// Seconds from start until the object is removed. At creation cut to at most 10, then raised
    /// to at least fadeOnDuration + fadeOffDuration + delay (which wins when it exceeds 10).
    float lifeTime = 1.0f;
    /// Seconds before the fade to solid starts.
    float delay = 0.3f;

    /// Starts the transition on this fader.
    void Play();
    /// Copies the template at the world origin, unrotated, into the active scene and plays the
    /// copy. An empty template does nothing.
    static void PlayTransition(const engine::TemplateRef<TransitionFader>& transitionFaderTemplate);

protected:
    void OnCreated() override;

private:
    engine::Routine Transition();
};

} // namespace Quillmar::UI
