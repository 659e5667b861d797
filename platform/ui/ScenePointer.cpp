/*
 * Casts a ray through the mouse, remembers the object it hit and calls that object's handlers when
 * the hit changes. A covering control counts as hitting nothing, so the object hovered until then
 * gets its exit call. Hits are compared by object, so passing between two colliders of one object
 * sends nothing.
 */
#include "platform/ui/ScenePointer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/ui/ScenePointerHandler.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <vector>

namespace engine::ui
{

ViewRay ScenePointer::RayThrough(const Camera& camera, Vector2 screenPoint, Vector2 screenSize)
{
    const SceneNode& node = camera.Node();
    // Half the height of the view one metre ahead: a field of view of 60 degrees gives tan(30°),
    // about 0.577.
    const float halfHeight = std::tan(camera.FieldOfView() * Quaternion::kDegToRad * 0.5f);
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    // The point in -1..1 of the view on both axes, then onto the plane one metre ahead.
    const float ndcX = screenSize.x > 0.0f ? screenPoint.x / screenSize.x * 2.0f - 1.0f : 0.0f;
    // On a screen 720 pixels high, y = 540 gives 540 / 720 * 2 - 1 = 0.5, halfway from the centre
    // to the top edge. A screen without height gives the centre.
    const float ndcY = screenSize.y > 0.0f ? screenPoint.y / screenSize.y * 2.0f - 1.0f : 0.0f;
    const Vector3 direction =
        node.Forward() + node.Right() * (ndcX * halfHeight * aspect) + node.Up() * (ndcY * halfHeight);
    return {node.Position(), direction.Normalized()};
}

void ScenePointer::Update(Engine& engine, Vector2 screenPoint, bool overControl)
{
    SceneObject* hit = nullptr;
    if (!overControl)
        if (const Camera* camera = Camera::Main(engine))
        {
            const ViewRay ray = RayThrough(*camera, screenPoint, Screen::Size(engine));
            if (const auto found = Physics::Raycast(ray.origin, ray.direction, kMaxDistance))
                if (Collider* collider = found->collider.Get())
                    hit = &collider->Object();
        }
    SceneObject* previous = m_hovered.Get();
    if (hit == previous)
        return;
    // Stored before the handlers run, so a handler that leads back into Update compares against
    // the new object and is not told twice.
    m_hovered = hit;
    if (previous)
        Notify(*previous, false);
    if (hit)
        Notify(*hit, true);
}

void ScenePointer::Notify(SceneObject& object, bool entered)
{
    // A handler may change the object's components; the calls go to the ones there now.
    std::vector<Ref<Component>> targets;
    // A component that is disabled now gets no call, and enabling it later under a resting mouse
    // sends no late enter.
    for (const auto& c : object.Components())
        if (dynamic_cast<ScenePointerHandler*>(c.get()) && c->IsActiveAndEnabled())
            targets.emplace_back(c.get());
    // Each reference is resolved just before its call, so a component destroyed by an earlier
    // handler is skipped.
    for (const Ref<Component>& ref : targets)
        if (Component* c = ref.Get())
        {
            auto* handler = dynamic_cast<ScenePointerHandler*>(c);
            if (entered)
                handler->OnMouseEnter();
            else
                handler->OnMouseExit();
        }
}

} // namespace engine::ui
