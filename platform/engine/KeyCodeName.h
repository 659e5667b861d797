#pragma once

#include "platform/engine/KeyCode.h"

#include <string>

namespace engine
{

/// The name a player reads for a key, as hints show it: "U", "F11", "Escape", "Alpha1", "Space".
/// A code without a name reads as its number.
std::string KeyCodeName(KeyCode key);

} // namespace engine
