#pragma once

#include "platform/engine/Component.h"

namespace engine::ui
{

/// Clips what lies below its object to the object's rectangle: outside it nothing below is drawn
/// and no pointer hits anything below. A scroll view's viewport carries one.
class RectMask : public Component
{
};

} // namespace engine::ui
