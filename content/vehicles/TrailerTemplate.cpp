/*
 * Builds the trailer's object with its module and draws its body, drawbar and wheels from that
 * module's settings, so the picture follows the physics dimensions.
 */
#include "content/vehicles/TrailerTemplate.h"

#include "content/vehicles/VehicleShapes.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/TrailerModule.h"

namespace content
{
namespace
{
constexpr engine::Color kBody{0.20f, 0.35f, 0.60f, 1.0f};
constexpr engine::Color kFrame{0.15f, 0.15f, 0.17f, 1.0f};

engine::SceneObject* BuildTrailer(engine::Engine& e)
{
    engine::SceneObject* trailer = e.CreateObject(TrailerTemplate::kName);
    // The module adds the rigid body and box collider, sized from its settings, when it goes live.
    auto* module = trailer->AddComponent<engine::vehicle::TrailerModule>();
    const engine::vehicle::TrailerSettings& settings = module->Settings();
    const engine::Vector3 half = settings.chassis.halfExtents;
    // Raising the centre by 0.1 and cutting the height by 0.2 keeps the top level with the chassis
    // box and lifts the underside by 0.2.
    VehicleShapes::Box(e, *trailer, "Box", {0.0f, 0.1f, 0.0f},
                       {half.x * 2.0f, half.y * 2.0f - 0.2f, half.z * 2.0f}, kBody);
    const engine::Vector3 hitch = settings.hitchPoint;
    // Runs from the box's front face to the hitch point, which must lie ahead of it: with half.z 4
    // and hitch.z 5.5 it is 1.5 long, centred at 4.75.
    const float drawbar = hitch.z - half.z;
    VehicleShapes::Box(e, *trailer, "Drawbar", {0.0f, hitch.y, half.z + drawbar * 0.5f},
                       {0.25f, 0.2f, drawbar}, kFrame);
    // The first axle sets the hub height for all, so the list must not be empty.
    const float hub = settings.axles.front().mountY - settings.wheels.suspensionRestLength;
    for (const auto& axle : settings.axles)
        VehicleShapes::WheelPair(e, *trailer, axle.z, axle.halfTrack, hub, settings.wheels.radius);
    return trailer;
}
} // namespace

std::shared_ptr<const engine::Template> TrailerTemplate::Get()
{
    static const std::shared_ptr<const engine::Template> kTemplate =
        engine::MakeTemplate(kName, BuildTrailer);
    return kTemplate;
}

} // namespace content
