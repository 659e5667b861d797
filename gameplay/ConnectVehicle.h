#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace engine::vehicle
{
class TrailerHitchModule;
class VehicleController;
} // namespace engine::vehicle

/// Couples a trailer that stands within reach of the truck's hitch when the level starts: 0.1
/// seconds of game time after the truck first runs it asks once for a coupling if the hitch has a
/// trailer in reach. A trailer out of reach then is not looked for again. Sits on the truck.
class ConnectVehicle : public engine::Component
{
protected:
    void OnFirstActive() override;

private:
    engine::Routine CoupleTrailerInReach();

    engine::Ref<engine::vehicle::VehicleController> _controller;
    engine::Ref<engine::vehicle::TrailerHitchModule> _trailerHitchModuleWrapper;
};
