#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

/// Clears the skid marks a scene starts with: one second of game time after its object first
/// runs, it destroys the vehicle package's skid mark container "SkidContainer" if there is one.
class DestroySkids : public engine::Component
{
protected:
    void OnFirstActive() override;

private:
    static engine::Routine DestroyContainerAfterDelay();
};
