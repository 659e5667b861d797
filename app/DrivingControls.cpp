/*
 * Drives the game through the input handlers of its driving screen. The constructor looks the
 * screen up once and records why driving is impossible, an empty reason meaning it is possible.
 * The pedal and steering calls then go to the screen found, or do nothing without one. The screen
 * is held by plain pointer, so an instance must not outlive it.
 */
#include "app/DrivingControls.h"

#include "content/levels/GameControllerScreen.h"
#include "gameplay/VehicleInputManager.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/SteeringWheel.h"
#include "shell/GameMenu.h"
#include "shell/MenuManager.h"

#include <algorithm>

namespace app
{
namespace
{
/// Steering amounts smaller than this leave the buttons released: buttons only steer fully.
constexpr float kButtonThreshold = 0.25f;

std::string Quote(const std::string& text)
{
    return "\"" + text + "\"";
}
} // namespace

// A missing truck sets a reason but keeps the screen found, so the handlers can still be called. A
// hidden screen is kept in the same way, with the hidden flag set as well.
DrivingControls::DrivingControls(engine::Engine& engine)
    : m_input(engine.FindComponent<VehicleInputManager>())
{
    if (!m_input)
    {
        m_reason = "no driving screen is active";
        // The in-game menu holds the level's screen; under another menu it is hidden with it.
        if (auto* menu = Quillmar::UI::GameMenu::Instance())
            if (engine::SceneObject* slot = menu->Object().FindChild(content::GameControllerScreen::kMenuSlot))
                m_input = slot->GetComponentInChildren<VehicleInputManager>(true);
        m_hidden = m_input != nullptr;
        if (m_hidden)
            m_reason = "the driving screen is hidden under the menu " +
                       Quote(Quillmar::UI::MenuManager::TopMenuName());
    }
    else if (!engine.FindWithTag("Vehicle"))
        m_reason = "there is no truck (no object is tagged \"Vehicle\")";
}

void DrivingControls::Throttle(bool held)
{
    if (!m_input)
        return;
    if (held)
        m_input->OnThrottleInputPressed();
    else
        m_input->OnThrottleInputReleased();
}

void DrivingControls::Brake(bool held)
{
    if (!m_input)
        return;
    if (held)
        m_input->OnBrakeInputPressed();
    else
        m_input->OnBrakeInputReleased();
}

void DrivingControls::Steer(float amount)
{
    if (!m_input)
        return;
    amount = std::clamp(amount, -1.0f, 1.0f);
    // Looked up on every call, since the wheel can be shown or hidden between two calls.
    if (engine::vehicle::SteeringWheel* wheel = ShownWheel())
    {
        // Only an exact 0 lets go of the wheel; 0.1, too little for the buttons, still turns it by
        // a tenth of its maximum angle.
        if (amount == 0.0f)
        {
            wheel->Release();
            return;
        }
        wheel->Press();
        wheel->SetAngle(amount * wheel->MaximumAngle());
        return;
    }
    // The autopilot reaches full lock at 35 degrees off course, so with buttons it steers only
    // beyond 8.75 degrees (0.25 * 35).
    if (amount < -kButtonThreshold)
        m_input->SteerLeft();
    else if (amount > kButtonThreshold)
        m_input->SteerRight();
    else
        m_input->DefaultSteer();
}

engine::vehicle::SteeringWheel* DrivingControls::ShownWheel() const
{
    engine::vehicle::SteeringWheel* wheel = m_input ? m_input->steeringWheel.Get() : nullptr;
    return wheel && wheel->Object().ActiveInHierarchy() ? wheel : nullptr;
}

} // namespace app
