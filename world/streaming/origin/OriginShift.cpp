#include "world/streaming/origin/OriginShift.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/vehicle/TrailerModule.h"
#include "platform/vehicle/VehicleController.h"
#include "world/streaming/origin/FloatingPointFixMember.h"

#include <algorithm>
#include <array>

namespace Veldra::OriginShift
{

namespace
{
/// How many entries ahead the member walk asks for an object's memory: far enough for the loads
/// to overlap, near enough for the lines to stay in the nearest cache.
constexpr std::size_t kAhead = 16;

/// An entry's member and object, read once.
struct Resolved
{
    FloatingPointFixMember* member = nullptr;
    engine::SceneObject* object = nullptr;
};

/// Asks for the cache line at `address`, to be written, without waiting for it.
void Fetch(const void* address)
{
    __builtin_prefetch(address, 1, 3);
}

/// The object goes to (its world position in double - horizontal), rounded to floats.
void MoveObject(engine::SceneObject& object, const Vector3Double& horizontal)
{
    engine::SceneNode& node = object.Node();
    // A root's local position is its world position: no parent chain to walk twice.
    if (!object.Parent())
        node.SetLocalPosition(static_cast<engine::Vector3>(Vector3Double(node.LocalPosition()) - horizontal));
    else
        node.SetPosition(static_cast<engine::Vector3>(Vector3Double(node.Position()) - horizontal));
}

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

void MoveMembers(std::vector<EnrolledMember>& members, const Vector3Double& delta)
{
    const Vector3Double horizontal{delta.x, 0.0, delta.z};
    const std::size_t count = members.size();
    // Each object's position lies scattered over the heap, behind its entry's handles. Walking
    // them one by one waits for each in turn, so the walk resolves entries kAhead ahead and asks
    // for their objects' memory then: by the time the walk arrives it is at hand. Nothing in the
    // walk destroys anything, so an entry resolved ahead stays live.
    std::array<Resolved, kAhead> ahead{};
    const auto resolve = [&](std::size_t j)
    {
        Resolved& entry = ahead[j % kAhead];
        entry.member = members[j].member.Get();
        entry.object = entry.member ? members[j].object.Get() : nullptr;
        if (entry.object)
            Fetch(&entry.object->Node());
    };
    for (std::size_t j = 0; j < std::min(count, kAhead); ++j)
        resolve(j);

    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const Resolved entry = ahead[i % kAhead];
        if (i + kAhead < count)
            resolve(i + kAhead);
        if (!entry.member)
            continue;
        // Entries keep their order; only those behind a dropped one move, and only they learn
        // their new place: every change to the list keeps the others' right (and removal checks
        // a place before trusting it), while rewriting them all would cost a write per member.
        if (kept != i)
        {
            members[kept] = members[i];
            entry.member->ListedAt(kept);
        }
        ++kept;
        if (entry.object)
            MoveObject(*entry.object, horizontal);
    }
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(kept), members.end());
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
