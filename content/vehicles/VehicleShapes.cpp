/*
 * Creates the coloured boxes and wheel cylinders that make up a vehicle's look, each as a child
 * placed in the vehicle's own axes.
 */
#include "content/vehicles/VehicleShapes.h"

#include "platform/engine/Engine.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/render/MeshShape.h"

namespace content
{
namespace
{
constexpr engine::Color kTyre{0.08f, 0.08f, 0.08f, 1.0f};
constexpr float kTyreWidth = 0.4f;
} // namespace

void VehicleShapes::Box(engine::Engine& engine, engine::SceneObject& vehicle, const char* name,
                        engine::Vector3 centre, engine::Vector3 size, engine::Color color)
{
    engine::SceneObject* part = engine.CreateObject(name, &vehicle);
    part->Node().SetLocalPosition(centre);
    // Size is applied as scale on the part itself, so anything parented to it would be stretched
    // too.
    part->Node().SetLocalScale(size);
    auto* shape = part->AddComponent<engine::MeshShape>();
    shape->SetKind(engine::MeshKind::Box);
    shape->SetColor(color);
}

void VehicleShapes::WheelPair(engine::Engine& engine, engine::SceneObject& vehicle, float z, float halfTrack,
                              float hubHeight, float radius)
{
    // Negative x is the left side; a halfTrack of 1 puts the hubs at x = -1 and x = 1.
    for (float side : {-1.0f, 1.0f})
    {
        engine::SceneObject* wheel = engine.CreateObject(side < 0 ? "Wheel Left" : "Wheel Right", &vehicle);
        wheel->Node().SetLocalPosition({side * halfTrack, hubHeight, z});
        // The cylinder stands along y; lying on its side it turns about the axle (x).
        wheel->Node().SetLocalRotation(engine::Quaternion::AngleAxis(90.0f, engine::Vector3::Forward()));
        // Scale acts along the cylinder's own axes, before the rotation: y becomes the width along
        // the axle, x and z the diameter. A radius of 0.5 gives {1, 0.4, 1}.
        wheel->Node().SetLocalScale({radius * 2.0f, kTyreWidth, radius * 2.0f});
        auto* shape = wheel->AddComponent<engine::MeshShape>();
        shape->SetKind(engine::MeshKind::Cylinder);
        shape->SetColor(kTyre);
    }
}

} // namespace content
