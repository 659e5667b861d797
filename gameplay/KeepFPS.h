#pragma once

#include "platform/engine/Component.h"

/// Asks the engine for 60 frames per second once its object first runs.
class KeepFPS : public engine::Component
{
protected:
    void OnFirstActive() override;
};
