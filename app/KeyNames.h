#pragma once

#include "platform/engine/KeyCode.h"

#include <optional>
#include <string_view>

namespace app
{

/// The key names a scenario may use: Escape, Space, Return, Tab, Backspace, Delete, F1..F12,
/// letters A..Z, digits 0..9, UpArrow/Up, DownArrow/Down, LeftArrow/Left, RightArrow/Right,
/// LeftShift, RightShift, LeftControl, RightControl, in any letter case, or a key code in decimal.
class KeyNames
{
public:
    /// The key with this name or code, or nothing when there is none.
    static std::optional<engine::KeyCode> Parse(std::string_view word);
};

} // namespace app
