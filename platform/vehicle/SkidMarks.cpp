#include "platform/vehicle/SkidMarks.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/vehicle/SkidMarkContainer.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace engine::vehicle
{
namespace
{

// Pieces shorter than this are merged into the next one.
constexpr float kMinSegmentLength = 0.25f; // metres
// Marks float this far above the ground so they are not hidden in it.
constexpr float kLift = 0.02f; // metres

} // namespace

void SkidMarks::SetSlipThreshold(float threshold)
{
    if (!std::isfinite(threshold))
    {
        Log::Warning("Skid marks: the slip threshold must be a number; it was not changed");
        return;
    }
    m_slipThreshold = std::clamp(threshold, 0.0f, 1.0f);
}

void SkidMarks::OnDisabled()
{
    std::fill(m_marking.begin(), m_marking.end(), false);
}

void SkidMarks::OnPhysicsStep()
{
    const VehicleController* controller = Object().GetComponent<VehicleController>();
    const VehicleModel* model = controller ? controller->Model() : nullptr;
    if (!model)
        return;
    const WheeledBody& wheels = model->Wheels();
    const auto count = static_cast<std::size_t>(wheels.WheelCount());
    m_lastPoints.resize(count);
    m_marking.resize(count, false);
    for (std::size_t i = 0; i < count; ++i)
    {
        const int wheel = static_cast<int>(i);
        const float grip = wheels.WheelGrip(wheel);
        if (!wheels.IsWheelInContact(wheel) || grip >= m_slipThreshold)
        {
            m_marking[i] = false;
            continue;
        }
        // The container of an earlier scene (or one a cleaner destroyed) reads empty; a new one is made.
        if (!m_container)
            m_container = SkidMarkContainer::FindOrCreate(GetEngine());
        SkidMarkContainer* container = m_container.Get();
        if (!container)
            return;
        // Traces are kept in the container's space, so moving the container (the world shifting
        // back to the origin) carries the marks and the traces being laid with it.
        const Vector3 normal = wheels.WheelContactNormal(wheel);
        const Vector3 point =
            container->Node().InverseTransformPoint(wheels.WheelContactPoint(wheel) + normal * kLift);
        if (!m_marking[i])
        {
            m_marking[i] = true;
            m_lastPoints[i] = point;
            continue;
        }
        if (Vector3::Distance(point, m_lastPoints[i]) < kMinSegmentLength)
            continue;
        container->Add({m_lastPoints[i], point, normal, std::clamp(1.0f - grip, 0.0f, 1.0f)});
        m_lastPoints[i] = point;
    }
}

} // namespace engine::vehicle
