#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace engine::vehicle
{

class SteeringWheel;

/// Where the mobile controls take the steering from.
enum class SteeringInputType : int
{
    Accelerometer = 0, ///< tilting the device (no sensor headless: reads 0)
    SteeringWheel = 1, ///< the on-screen steering wheel
    Buttons = 2,       ///< left and right buttons
    Screen = 3,        ///< touching the left or right half of the screen
};

/// The package's touch-screen input provider: throttle and brake buttons and steering of the
/// chosen type. A vehicle controller with automatic input reads the first active provider.
class MobileInputProvider : public Component
{
public:
    /// Per-frame code lists the enabled ones through Engine::Live<MobileInputProvider>().
    using LiveKind = MobileInputProvider;
    SteeringInputType steeringInputType() const { return m_steeringInputType; }
    void steeringInputType(SteeringInputType type) { m_steeringInputType = type; }

    /// The steering wheel control read for SteeringInputType::SteeringWheel (found in the scene when unset).
    void SetSteeringWheel(SteeringWheel* wheel);
    SteeringWheel* GetSteeringWheel() const;

    /// Button states, set by the on-screen buttons' press and release.
    void SetThrottleButton(bool pressed) { m_throttleButton = pressed; }
    void SetBrakeButton(bool pressed) { m_brakeButton = pressed; }
    void SetLeftButton(bool pressed) { m_leftButton = pressed; }
    void SetRightButton(bool pressed) { m_rightButton = pressed; }

    /// Throttle 0..1 from the throttle button.
    float Throttle() const { return m_throttleButton ? 1.0f : 0.0f; }
    /// Brakes 0..1 from the brake button.
    float Brakes() const { return m_brakeButton ? 1.0f : 0.0f; }
    /// Screen width in pixels, whose halves steer left and right for SteeringInputType::Screen.
    float ScreenWidth() const { return m_screenWidth; }
    void SetScreenWidth(float pixels) { m_screenWidth = pixels; }

    /// Steering -1..1 from the chosen input type.
    float Steering() const;

private:
    SteeringInputType m_steeringInputType = SteeringInputType::SteeringWheel;
    mutable Ref<SteeringWheel> m_wheel;
    bool m_throttleButton = false;
    bool m_brakeButton = false;
    bool m_leftButton = false;
    bool m_rightButton = false;
    float m_screenWidth = 1920.0f;
};

} // namespace engine::vehicle
