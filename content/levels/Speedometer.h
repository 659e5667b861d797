#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <string>

namespace engine
{
class SceneObject;
namespace ui
{
class Text;
}
} // namespace engine

namespace content
{

/// The driving screen's speedometer and gear: every frame it shows the truck's speed in whole
/// km/h (in the player's number format) and "R" while the gearbox is in reverse, "D" otherwise.
/// The truck is the object tagged "Vehicle", looked up again whenever the one shown is gone.
class Speedometer : public engine::Component
{
public:
    /// The label of the speed, e.g. "42 km/h".
    engine::Ref<engine::ui::Text> speedText;
    /// The label of the gear.
    engine::Ref<engine::ui::Text> gearText;

    /// The speed label for a speed in km/h (its size; backwards counts the same).
    static std::string SpeedText(float kmh);

protected:
    void OnFrame() override;

private:
    engine::Ref<engine::SceneObject> m_truck;
};

} // namespace content
