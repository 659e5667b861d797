/*
 * Finds the truck, reads its speed and direction each frame and writes them to whichever of the
 * two labels is set.
 */
#include "content/levels/Speedometer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PlayerLocale.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleModel.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace content
{

// Rounds the speed's size to a whole number before printing: -41.6 gives "42 km/h". The locale may
// add digit grouping.
std::string Speedometer::SpeedText(float kmh)
{
    std::ostringstream out;
    out.imbue(engine::PlayerLocale::Get());
    // Adding 0 turns a rounded -0 into 0.
    out << std::fixed << std::setprecision(0) << std::round(std::fabs(kmh)) + 0.0 << " km/h";
    return out.str();
}

void Speedometer::OnFrame()
{
    if (!m_truck)
        m_truck = GetEngine().FindWithTag("Vehicle");
    engine::SceneObject* truck = m_truck.Get();
    const auto* controller = truck ? truck->GetComponent<engine::vehicle::VehicleController>() : nullptr;
    // With no truck or no controller the labels keep their last text.
    if (!controller)
        return;
    if (engine::ui::Text* speed = speedText.Get())
        speed->SetText(SpeedText(controller->SpeedKmh()));
    if (engine::ui::Text* gear = gearText.Get())
    {
        const engine::vehicle::VehicleModel* model = controller->Model();
        gear->SetText(model && model->IsReversing() ? "R" : "D");
    }
}

} // namespace content
