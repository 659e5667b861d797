#include "gameplay/KeyboardDriving.h"

#include "gameplay/VehicleInputManager.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/SteeringWheel.h"
#include "shell/GameMenu.h"
#include "shell/MenuManager.h"

#include <algorithm>

namespace
{
using engine::KeyCode;

bool EitherHeld(const engine::Input& input, KeyCode first, KeyCode second)
{
    return input.GetKey(first) || input.GetKey(second);
}

/// Whether the player sees the driving screen: no menu but the in-game menu (the one with the
/// pause button) is on top. A touch on the driving controls cannot reach them through any other
/// menu, and the keys behave the same.
bool DrivingScreenShown()
{
    const Quillmar::UI::MenuManager* manager = Quillmar::UI::MenuManager::Instance();
    const Quillmar::UI::Menu<>* top = manager ? manager->TopMenu() : nullptr;
    return top == nullptr || dynamic_cast<const Quillmar::UI::GameMenu*>(top) != nullptr;
}
} // namespace

void KeyboardDriving::OnFirstActive()
{
    if (!controls.Get())
        controls = Object().GetComponent<VehicleInputManager>();
}

void KeyboardDriving::OnFrame()
{
    // The held state of each control is compared with the last frame's, so each handler runs once
    // per change, as a touch control's press and release do, however many keys map to it.
    // Behind another menu every key counts as released.
    const engine::Input& input = GetEngine().GetInput();
    const bool shown = DrivingScreenShown();
    SetThrottle(shown && EitherHeld(input, KeyCode::UpArrow, KeyCode::W));
    SetBrake(shown && EitherHeld(input, KeyCode::DownArrow, KeyCode::S));
    const int left = shown && EitherHeld(input, KeyCode::LeftArrow, KeyCode::A) ? 1 : 0;
    const int right = shown && EitherHeld(input, KeyCode::RightArrow, KeyCode::D) ? 1 : 0;
    const float before = m_steering;
    // Game time, as the truck itself moves: a frozen game does not steer.
    EaseSteering(right - left, GetEngine().Time().deltaTime);
    if (m_steering != before || (m_steering == 0.0f && m_turningWheel))
        ApplySteering();
}

void KeyboardDriving::OnDisabled()
{
    SetThrottle(false);
    SetBrake(false);
    m_steering = 0.0f;
    ApplySteering();
}

void KeyboardDriving::SetThrottle(bool held)
{
    if (held == m_throttle)
        return;
    m_throttle = held;
    if (VehicleInputManager* manager = controls.Get())
        held ? manager->OnThrottleInputPressed() : manager->OnThrottleInputReleased();
}

void KeyboardDriving::SetBrake(bool held)
{
    if (held == m_brake)
        return;
    m_brake = held;
    if (VehicleInputManager* manager = controls.Get())
        held ? manager->OnBrakeInputPressed() : manager->OnBrakeInputReleased();
}

void KeyboardDriving::EaseSteering(int direction, float dt)
{
    const float target = static_cast<float>(direction);
    // Turning towards a lock (or across to the other one) goes at the lock rate; centring is quicker.
    const bool centring = direction == 0 || (m_steering != 0.0f && (target > 0.0f) != (m_steering > 0.0f));
    const float rate = centring ? 1.0f / kSecondsToCentre : 1.0f / kSecondsToFullLock;
    const float step = rate * dt;
    m_steering += std::clamp(target - m_steering, -step, step);
}

void KeyboardDriving::ApplySteering()
{
    VehicleInputManager* manager = controls.Get();
    if (!manager)
        return;
    engine::vehicle::SteeringWheel* wheel = manager->steeringWheel.Get();
    if (wheel && wheel->Object().ActiveInHierarchy())
    {
        if (m_steering != 0.0f)
        {
            if (!m_turningWheel)
                wheel->Press();
            wheel->SetAngle(m_steering * wheel->MaximumAngle());
            m_turningWheel = true;
        }
        else if (m_turningWheel)
        {
            wheel->Release();
            m_turningWheel = false;
        }
        return;
    }
    if (m_turningWheel || m_steering != 0.0f || m_steeredTruck)
        manager->SetSteeringInput(m_steering);
    m_turningWheel = false;
    m_steeredTruck = m_steering != 0.0f;
}
