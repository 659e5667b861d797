/*
 * Attach turns the camera's object into a gravity-free kinematic sphere on its own layer, and
 * PlaceZone moves a zone onto that same layer so the two can meet.
 */
#include "environment/WeatherCameraBody.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/Camera.h"

namespace Veldra
{

void WeatherCameraBody::Attach(engine::Camera& camera)
{
    engine::SceneObject& object = camera.Object();
    object.SetLayer(kLayer);
    engine::PhysicsSystem& physics = engine::PhysicsSystem::Of(camera.GetEngine());
    // The last argument means "ignore": layers 0, 1 and 3 to 31 stop meeting layer 2, while layer
    // 2 against itself stays on.
    for (int layer = 0; layer < 32; ++layer)
        physics.IgnoreLayerCollision(kLayer, layer, layer != kLayer);
    // A body already on the object is kept with its own settings.
    if (!object.GetComponent<engine::RigidBody>())
    {
        auto* body = object.AddComponent<engine::RigidBody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    if (!object.GetComponent<engine::SphereCollider>())
        object.AddComponent<engine::SphereCollider>()->SetRadius(kRadius);
}

void WeatherCameraBody::PlaceZone(engine::SceneObject& zone) { zone.SetLayer(kLayer); }

} // namespace Veldra
