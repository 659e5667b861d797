#pragma once

#include <string>

class VehicleInputManager;

namespace engine
{
class Engine;
namespace vehicle
{
class SteeringWheel;
}
} // namespace engine

namespace app
{

/// The driving screen's controls, worked the way a player's fingers work them: the throttle and
/// brake buttons' press and release handlers, and the steering wheel while it is shown (it
/// overrides every other steering), else the left and right buttons' handlers.
class DrivingControls
{
public:
    /// The controls of the active driving screen, if there is one.
    explicit DrivingControls(engine::Engine& engine);

    /// Whether a driving screen with a truck to drive is active.
    bool Available() const { return m_reason.empty(); }
    /// Why the controls are not available.
    const std::string& Missing() const { return m_reason; }
    /// Whether a level's driving screen exists but is hidden under a menu: its controls can still be
    /// let go of (a hidden pedal counts as released), not pressed.
    bool HiddenUnderAMenu() const { return m_hidden; }

    /// Holds (true) or releases the throttle button.
    void Throttle(bool held);
    /// Holds (true) or releases the brake button.
    void Brake(bool held);
    /// Steers -1 (full left) .. 1 (full right): turns the shown wheel that far, or holds the left
    /// or right button for a clear turn; 0 lets the wheel go or releases the buttons.
    void Steer(float amount);

private:
    engine::vehicle::SteeringWheel* ShownWheel() const;

    VehicleInputManager* m_input = nullptr;
    std::string m_reason;
    bool m_hidden = false;
};

} // namespace app
