#pragma once

#include "platform/engine/Component.h"

namespace engine
{

/// The ears of the scene, on the camera's object: spatial sounds are heard from its position and
/// heading. Of several enabled listeners the one enabled first counts; without one the listener
/// stands at the origin facing +z.
class AudioListener : public Component
{
protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

} // namespace engine
