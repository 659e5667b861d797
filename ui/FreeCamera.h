#pragma once

#include "platform/engine/Component.h"

namespace Veldra
{

/// The toolkit's free-flying camera's switch for player input: while it is off (the toolkit's
/// pause menu is open) the camera ignores keys and the mouse.
class FreeCamera : public engine::Component
{
public:
    bool enableInputCapture = true;
};

} // namespace Veldra
