#pragma once

namespace engine
{
class Engine;
class SceneObject;
} // namespace engine

namespace content
{

/// The driving screen of a level: the object tagged "GameController" with the fuel gauge (a slider
/// and its number, the first slider and text label inside it), the speedometer with the gear, the
/// throttle and brake pedals, the
/// steering wheel or the left and right buttons (whichever the stored control type asks for), the
/// pause button, and the components that connect them to the truck. It draws below every other
/// menu.
class GameControllerScreen
{
public:
    /// The screen object's name and tag.
    static constexpr const char* kName = "GameController";
    /// Object names of the controls, for scenarios and tests.
    static constexpr const char* kFuelSlider = "FuelSlider";
    static constexpr const char* kFuelText = "FuelText";
    static constexpr const char* kThrottle = "Throttle";
    static constexpr const char* kBrake = "Brake";
    static constexpr const char* kLeft = "Left";
    static constexpr const char* kRight = "Right";
    static constexpr const char* kSteeringButtons = "SteeringButtons";
    static constexpr const char* kSteeringWheel = "SteeringWheel";
    static constexpr const char* kPause = "Pause";
    static constexpr const char* kSpeedometer = "Speedometer";
    static constexpr const char* kSpeedText = "SpeedText";
    static constexpr const char* kGearText = "GearText";
    /// The in-game menu's child that holds the level's driving screen.
    static constexpr const char* kMenuSlot = "Driving Screen";

    /// Creates the screen, its gauge showing `startFuel` until the fuel gauge manager takes it
    /// over. With an in-game menu it goes into that menu's slot, so it hides and shows with the
    /// menu stack, and an object of the active scene removes it with the scene; without one it is
    /// an object of the active scene. Build it after the truck's spawner, so the truck exists when
    /// the controls look for it.
    static engine::SceneObject* Build(engine::Engine& engine, float startFuel);
};

} // namespace content
