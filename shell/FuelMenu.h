#pragma once

#include "platform/engine/Handle.h"
#include "platform/ui/Event.h"
#include "platform/vehicle/FuelModule.h"
#include "shell/Menu.h"

#include <string>

namespace Quillmar::UI
{

/// The menu offered when the truck's tank runs dry: a rewarded advertisement refills it. Only
/// while it is shown does it listen to the rewarded notifications, so a reward started elsewhere
/// refills the tank only while this menu is on screen.
class FuelMenu : public Menu<FuelMenu>
{
public:
    /// Fuel written into the tank by a completed rewarded advertisement (not clamped to capacity).
    static constexpr float kRewardFuel = 100.0f;
    /// Tag of the player's truck.
    static constexpr const char* kVehicleTag = "Vehicle";

    /// Asks for a rewarded advertisement.
    void OnGetFuelPressed();
    /// Runs the game again, loads the main menu scene and opens the main menu.
    void OnMainMenuPressed();
    /// Runs the game again, reloads the active scene by its name and closes this menu.
    void OnRestartPressed();

    /// A rewarded advertisement was watched to the end: fills in kRewardFuel and opens the in-game
    /// menu. The network and placement are not used.
    void OnRewardedCompleted(const std::string& network, const std::string& placement);
    /// A rewarded advertisement was closed early: empties the tank.
    void OnRewardedSkipped(const std::string& network, const std::string& placement);

    /// The fuel module the menu writes to, or null.
    engine::vehicle::FuelModule* FuelModuleWrapper() const { return _fuelModuleWrapper.Get(); }

protected:
    void OnFirstActive() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    /// The fuel module of the object tagged kVehicleTag (on it or above it), or null.
    static engine::vehicle::FuelModule* FindTruckFuelModule();
    /// Writes the fuel of the current truck, looking it up again when the held one is gone.
    void WriteFuel(float amount);

    engine::Ref<engine::vehicle::FuelModule> _fuelModuleWrapper;
    engine::ui::ListenerId m_completedListener = 0;
    engine::ui::ListenerId m_skippedListener = 0;
};

} // namespace Quillmar::UI
