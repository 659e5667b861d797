#include "content/levels/SteeringWheelTouch.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/SteeringWheel.h"

#include <cmath>

namespace content
{
namespace
{
constexpr float kRadToDeg = 57.2957795f;

/// The difference a - b folded into -180..180: atan2 jumps where the finger crosses the wheel's left.
float AngleDifference(float a, float b)
{
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    if (d < -180.0f)
        d += 360.0f;
    return d;
}
} // namespace

engine::vehicle::SteeringWheel* SteeringWheelTouch::Wheel() const
{
    return Object().GetComponent<engine::vehicle::SteeringWheel>();
}

float SteeringWheelTouch::PointerAngle(engine::Vector2 screenPoint) const
{
    const engine::Rect rect = engine::ui::Canvas::ScreenRect(Object());
    const float dx = screenPoint.x - (rect.x + rect.width * 0.5f);
    const float dy = screenPoint.y - (rect.y + rect.height * 0.5f);
    return std::atan2(dy, dx) * kRadToDeg;
}

void SteeringWheelTouch::OnPointerDown(const engine::ui::PointerData& data)
{
    engine::vehicle::SteeringWheel* wheel = Wheel();
    if (!wheel || !data.IsPrimary())
        return;
    wheel->Press();
    m_lastPointerAngle = PointerAngle(data.position);
}

void SteeringWheelTouch::OnDrag(const engine::ui::PointerData& data)
{
    engine::vehicle::SteeringWheel* wheel = Wheel();
    if (!wheel || !wheel->IsHeld())
        return;
    // Step by step, so a finger circling past the far side keeps turning instead of jumping.
    // Screen angles grow counter-clockwise; the wheel's grow to the right (clockwise).
    const float angle = PointerAngle(data.position);
    wheel->SetAngle(wheel->Angle() - AngleDifference(angle, m_lastPointerAngle));
    m_lastPointerAngle = angle;
}

void SteeringWheelTouch::OnAfterFrame()
{
    // The node turns about the wheel's centre (its pivot), so the centre the finger circles stays put.
    if (const engine::vehicle::SteeringWheel* wheel = Wheel())
        Object().Node().SetLocalRotation(
            engine::Quaternion::AngleAxis(-wheel->Angle(), engine::Vector3::Forward()));
}

void SteeringWheelTouch::OnPointerUp(const engine::ui::PointerData& data)
{
    if (engine::vehicle::SteeringWheel* wheel = Wheel(); wheel && data.IsPrimary())
        wheel->Release();
}

} // namespace content
