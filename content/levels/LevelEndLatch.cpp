#include "content/levels/LevelEndLatch.h"

#include "gameplay/LoseTrigger.h"
#include "gameplay/WinScreenTrigger.h"
#include "gameplay/ZoneEntry.h"
#include "shell/LevelLoseMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Collider.h"
#include "platform/mobile/MobileServices.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleInputHandler.h"

namespace content
{
namespace
{
/// Switches off the trigger colliders on the object of `zone`; solid colliders (a barrier's rail)
/// keep their place in the world.
void CloseZone(engine::Component& zone)
{
    for (engine::Collider* collider : zone.Object().GetComponents<engine::Collider>())
        if (collider->isTrigger())
            collider->SetEnabled(false);
}
} // namespace

void LevelEndLatch::OnTriggerEntered(engine::Collider& other)
{
    if (!gameplay::IsVehicle(other))
        return;
    CloseEveryZone();
    ReleasePedals();
    ShowLossReason();
    // A finished level is where a well-paced network first offers a full-screen advertisement.
    if (auto* ads = engine::mobile::MobileServices::Find())
        ads->NoteLevelFinished();
}

void LevelEndLatch::CloseEveryZone()
{
    engine::Engine& e = GetEngine();
    for (auto* goal : e.FindComponents<Quillmar::WinScreenTrigger>())
        CloseZone(*goal);
    for (auto* failure : e.FindComponents<LoseTrigger>())
        CloseZone(*failure);
}

void LevelEndLatch::ShowLossReason() const
{
    Quillmar::UI::LevelLoseMenu* menu = Quillmar::UI::LevelLoseMenu::Instance();
    if (lossReason.empty() || !menu)
        return;
    if (engine::SceneObject* label = menu->Object().FindChild(kLossReasonLabel))
        if (auto* text = label->GetComponent<engine::ui::Text>())
            text->SetText(lossReason);
}

void LevelEndLatch::ReleasePedals()
{
    // On the truck itself: the driving screen is hidden under the menu the zone has just opened.
    for (engine::SceneObject* truck : GetEngine().FindAllWithTag("Vehicle"))
        if (auto* input = truck->GetComponent<engine::vehicle::VehicleInputHandler>())
        {
            input->SetThrottle(0.0f);
            input->SetBrakes(0.0f);
        }
}

} // namespace content
