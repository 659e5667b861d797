#pragma once

#include "platform/engine/Component.h"

namespace engine
{

/// The ears of the scene, on the camera's object: spatial sounds are heard from its position and
/// heading. The first enabled listener on an active object counts; without one the listener
/// stands at the origin facing +z.
class AudioListener : public Component
{
};

} // namespace engine
