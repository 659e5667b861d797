#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

#include <string>

namespace engine::ui
{
class Slider;
class Text;
} // namespace engine::ui

namespace engine::vehicle
{
class FuelModule;
}

/// The truck's fuel gauge and refill: sits on the truck beside its fuel module, shows the tank on
/// the in-game gauge (a slider and a text label inside the object tagged "GameController") and
/// opens the fuel menu when the tank runs dry. The gauge is looked up 4.5 seconds of game time
/// after the truck starts; until then, and for good when no gauge is found, it is not updated.
/// The truck template binds HandleOnOutOfFuel to the fuel module's out-of-fuel notification.
class FuelSystemManager : public engine::Component
{
public:
    /// Handler of the fuel module's out-of-fuel notification: opens the fuel menu.
    void HandleOnOutOfFuel();
    /// Button: asks the ads facade for a rewarded advertisement; the fuel menu does the refill.
    void GetFuel();
    /// Button: loads the main menu scene (the time scale is left as it is).
    void OnMainMenuPressed();
    /// Button: does nothing.
    void OnRestartPressed();

    /// The gauge's number for a fuel amount: rounded to the nearest integer with halves going to
    /// the even neighbour (2.5 shows 2, 3.5 shows 4), written in the player's number format (engine::PlayerLocale).
    static std::string GaugeText(float amount);

protected:
    void OnFirstActive() override;
    void OnFrame() override;

private:
    engine::Routine FindGaugeAfterDelay();

    engine::Ref<engine::ui::Slider> _fuelSlider;
    engine::Ref<engine::ui::Text> _fuelText;
    engine::Ref<engine::vehicle::FuelModule> _fuelModuleWrapper;
};
