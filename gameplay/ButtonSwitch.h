#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"

/// The settings' steering control switch: two faces, each pressed to store the other control type
/// under "ControlManager" (0 on-screen steering wheel, 1 left and right buttons). The stored type
/// takes effect with the next in-game screen. The switch always starts showing its on face.
class ButtonSwitch : public engine::Component
{
public:
    /// The switch's on face; pressing it stores 1 (steering buttons).
    engine::Ref<engine::SceneObject> buttonON;
    /// The switch's off face; pressing it stores 0 (steering wheel).
    engine::Ref<engine::SceneObject> buttonOFF;
    /// The last value chosen with the switch.
    int index = 1;

    /// Bound to the on face: shows the off face, stores 1 and requests an interstitial.
    void SwitchOn();
    /// Bound to the off face: shows the on face, stores 0 and requests an interstitial.
    void SwitchOff();

protected:
    void OnFirstActive() override;

private:
    void SetControlTypeToSteeringWheel(int controlIndex);
    void SetControlTypeToButton(int controlIndex);
    void StoreControlType(int controlIndex);
};
