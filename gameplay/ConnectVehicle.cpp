#include "gameplay/ConnectVehicle.h"

#include "platform/engine/SceneObject.h"
#include "platform/vehicle/TrailerHitchModule.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInputHandler.h"

void ConnectVehicle::OnFirstActive()
{
    _controller = Object().GetComponent<engine::vehicle::VehicleController>();
    _trailerHitchModuleWrapper = Object().GetComponent<engine::vehicle::TrailerHitchModule>();
    StartRoutine(CoupleTrailerInReach());
}

// Owned by this component, so it ends with it: `this` is alive whenever the routine resumes.
engine::Routine ConnectVehicle::CoupleTrailerInReach()
{
    co_await engine::WaitSeconds(0.1);
    engine::vehicle::TrailerHitchModule* hitch = _trailerHitchModuleWrapper.Get();
    engine::vehicle::VehicleController* truck = _controller.Get();
    engine::vehicle::VehicleInputHandler* input = truck ? truck->InputHandler() : nullptr;
    // The controller serves the request through the hitch at its next physics step.
    if (hitch && input && hitch->TrailerInReach())
        input->RequestTrailerAttachDetach();
}
