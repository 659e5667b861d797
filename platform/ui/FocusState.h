#pragma once

#include "platform/engine/Handle.h"

namespace engine::ui
{

class InputField;
class Selectable;

/// One engine's keyboard focus and pointer selection (a service of the engine): one player, one
/// focused input field and one selected widget per engine.
struct FocusState
{
    /// The input field that takes typed text, if any.
    Ref<InputField> focused;
    /// The last widget pressed, if any.
    Ref<Selectable> selection;
};

} // namespace engine::ui
