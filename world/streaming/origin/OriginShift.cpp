#include "world/streaming/origin/OriginShift.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/vehicle/TrailerModule.h"
#include "platform/vehicle/VehicleController.h"
#include "world/streaming/origin/FloatingPointFixMember.h"

#include <algorithm>

namespace Veldra::OriginShift
{

namespace
{
template <class T> void DropDestroyed(std::vector<engine::Ref<T>>& list)
{
    std::erase_if(list, [](const engine::Ref<T>& entry) { return !entry; });
}

/// Whether the members' move carried `object`: it or an object above it is enrolled.
bool MovedAsMember(const engine::SceneObject& object)
{
    return object.GetComponentInParent<FloatingPointFixMember>() != nullptr;
}
} // namespace

void MoveMembers(std::vector<engine::Ref<FloatingPointFixMember>>& members, const Vector3Double& delta)
{
    const Vector3Double horizontal{delta.x, 0.0, delta.z};
    // One pass resolves each entry once, drops the destroyed ones and moves the rest in list order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < members.size(); ++i)
    {
        FloatingPointFixMember* member = members[i].Get();
        if (!member)
            continue;
        if (kept != i)
            members[kept] = members[i];
        member->ListedAt(kept++);
        engine::SceneObject& object = member->Object();
        engine::SceneNode& node = object.Node();
        // A root's local position is its world position: no parent chain to walk twice.
        if (!object.Parent())
            node.SetLocalPosition(
                static_cast<engine::Vector3>(Vector3Double(node.LocalPosition()) - horizontal));
        else
            node.SetPosition(static_cast<engine::Vector3>(Vector3Double(node.Position()) - horizontal));
    }
    members.resize(kept);
}

void MoveParticles(std::vector<engine::Ref<engine::ParticleSystem>>& systems, const Vector3Double& delta)
{
    DropDestroyed(systems);
    const engine::Vector3 offset{static_cast<float>(delta.x), 0.0f, static_cast<float>(delta.z)};
    for (const engine::Ref<engine::ParticleSystem>& ref : systems)
    {
        engine::ParticleSystem& system = *ref;
        const bool wasPaused = system.IsPaused();
        const bool wasPlaying = system.IsPlaying();
        if (!wasPaused)
            system.Pause();
        // Rewritten where they live: the same result as copying them out and back, a third of the
        // memory traffic.
        for (engine::Particle& particle : system.EditParticles())
            particle.position -= offset;
        if (wasPlaying)
            system.Play();
    }
}

void MoveVehicles(engine::Engine& engine, const Vector3Double& delta)
{
    const engine::Vector3 offset{static_cast<float>(-delta.x), 0.0f, static_cast<float>(-delta.z)};
    for (engine::vehicle::VehicleController* truck : engine.Live<engine::vehicle::VehicleController>())
        if (MovedAsMember(truck->Object()))
            truck->ShiftWorldState(offset);
    for (engine::vehicle::TrailerModule* trailer : engine.Live<engine::vehicle::TrailerModule>())
        if (MovedAsMember(trailer->Object()))
            trailer->ShiftWorldState(offset);
}

} // namespace Veldra::OriginShift
