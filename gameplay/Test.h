#pragma once

#include "platform/engine/Component.h"

/// Debugging aid: logs a line whenever the Space key goes down.
class Test : public engine::Component
{
protected:
    void OnFrame() override;
};
