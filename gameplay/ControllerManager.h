#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"

namespace engine::vehicle
{
class MobileInputProvider;
}

/// Sets up the in-game steering control from the stored "ControlManager" once, at first
/// activation: 0 (or absent) shows the steering wheel and steers with it, 1 shows the left and
/// right buttons and steers with them; any other value changes nothing.
class ControllerManager : public engine::Component
{
public:
    /// The stored control type read at first activation.
    int controlType = 0;
    /// The steering wheel control's object.
    engine::Ref<engine::SceneObject> wheel;
    /// The object holding the left and right steering buttons.
    engine::Ref<engine::SceneObject> button;

protected:
    void OnFirstActive() override;

private:
    void SetSteeringInput(int type);

    engine::Ref<engine::vehicle::MobileInputProvider> _mobileVehicleInputProvider;
};
