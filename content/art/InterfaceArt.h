#pragma once

namespace content
{

/// The game's interface pictures, painted from shapes when the game starts (no image files) and
/// added to the sprite library under the names below.
class InterfaceArt
{
public:
    /// A rounded button face in light greys, tinted by each button's colour; nine-cell.
    static constexpr const char* kButton = "ui/button";
    /// The steering wheel: rim, three spokes, hub and an orange mark at its top.
    static constexpr const char* kSteeringWheel = "ui/steering-wheel";
    /// The throttle and brake pedals: dark ribbed rubber.
    static constexpr const char* kThrottlePedal = "ui/pedal-throttle";
    static constexpr const char* kBrakePedal = "ui/pedal-brake";
    /// A padlock (a locked level) and a gold star (an open one).
    static constexpr const char* kLock = "ui/lock";
    static constexpr const char* kStar = "ui/star";
    /// Mountains under an evening sky, behind the full-screen menus.
    static constexpr const char* kMenuBackground = "ui/menu-background";

    /// Paints every picture and adds it to the sprite library; later calls do nothing.
    static void AddToLibrary();
};

} // namespace content
