#pragma once

#include "platform/engine/Component.h"

namespace engine
{

/// The ears of the scene, on the camera's object: spatial sounds are heard from its position and
/// heading. Of several enabled listeners the first made counts; without one the listener stands
/// at the origin facing +z.
class AudioListener : public Component
{
public:
    /// The audio system finds the enabled ones through Engine::Live<AudioListener>().
    using LiveKind = AudioListener;
};

} // namespace engine
