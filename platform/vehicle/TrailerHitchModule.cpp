/*
 * Connects a TrailerHitch to the scene: it is built on demand for the rigid body on the same
 * object and replaced when that body's id changes. Searches offer it the models of the live
 * trailer modules and translate the chosen model back to its module. The module handle is kept
 * beside the hitch, but the hitch's joint decides whether it counts as coupled.
 */
#include "platform/vehicle/TrailerHitchModule.h"

#include "platform/engine/Engine.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/vehicle/TrailerModule.h"
#include "platform/vehicle/VehicleController.h"

#include <vector>

namespace engine::vehicle
{

TrailerHitchModule::TrailerHitchModule(const HitchSettings& settings) : m_settings(settings) {}

TrailerHitchModule::~TrailerHitchModule() = default;

TrailerHitch* TrailerHitchModule::Hitch()
{
    const RigidBody* body = Object().GetComponent<RigidBody>();
    const BodyId id = body ? body->Body() : BodyId{};
    if (!id.IsSet())
    {
        m_hitch.reset();
        return nullptr;
    }
    // A hitch is tied to one body id for life, so it can be reused only while the id is the same.
    if (m_hitch && m_hitchBody == id)
        return m_hitch.get();
    if (!m_system)
        m_system = &PhysicsSystem::Of(GetEngine());
    // The old hitch goes first, and its destructor removes its joint before the new one is made.
    m_hitch.reset();
    m_hitch = std::make_unique<TrailerHitch>(m_system->World(), id, LocalHitchPoint(), m_settings);
    m_hitchBody = id;
    return m_hitch.get();
}

Vector3 TrailerHitchModule::WorldPoint()
{
    const TrailerHitch* hitch = Hitch();
    if (hitch)
        return hitch->WorldPoint();
    // Without a body the point comes from the scene node, so callers still get a position.
    return Node().TransformPoint(LocalHitchPoint());
}

Vector3 TrailerHitchModule::LocalHitchPoint() const
{
    const VehicleController* controller = Object().GetComponent<VehicleController>();
    // An object with no controller uses the default vehicle settings' hitch point.
    return controller ? controller->Settings().hitchPoint : VehicleSettings{}.hitchPoint;
}

TrailerModule* TrailerHitchModule::FindTrailerInReach()
{
    TrailerHitch* hitch = Hitch();
    if (!hitch)
        return nullptr;
    // The two lists run in parallel: the trailer at an index belongs to the module at the same
    // index.
    std::vector<TrailerModule*> modules;
    std::vector<Trailer*> trailers;
    for (TrailerModule* module : GetEngine().Live<TrailerModule>())
    {
        if (Trailer* trailer = module->Model())
        {
            modules.push_back(module);
            trailers.push_back(trailer);
        }
    }
    const Trailer* nearest = hitch->FindTrailerInReach(trailers);
    // When nothing is in reach, nearest is null and matches no entry, because only non-null models
    // were listed.
    for (std::size_t i = 0; i < trailers.size(); ++i)
        if (trailers[i] == nearest)
            return modules[i];
    return nullptr;
}

bool TrailerHitchModule::TrailerInReach()
{
    return FindTrailerInReach() != nullptr;
}

bool TrailerHitchModule::ToggleCoupling()
{
    TrailerHitch* hitch = Hitch();
    if (!hitch)
        return false;
    // This has to come before the search, since a coupled hitch reports no trailer as in reach.
    if (hitch->IsCoupled())
    {
        hitch->Decouple();
        m_coupled.Reset();
        return false;
    }
    TrailerModule* module = FindTrailerInReach();
    // Couple checks the reach again and can also fail to get a joint, so the module is remembered
    // only after it succeeds.
    if (!module || !hitch->Couple(*module->Model()))
        return false;
    m_coupled = module;
    return true;
}

bool TrailerHitchModule::IsCoupled() const
{
    return m_hitch && m_hitch->IsCoupled();
}

TrailerModule* TrailerHitchModule::CoupledTrailer() const
{
    // The handle may remain set after the joint has vanished with a body, so the joint is asked
    // first.
    return IsCoupled() ? m_coupled.Get() : nullptr;
}

void TrailerHitchModule::OnDisabled()
{
    // Destroying the hitch also lets a coupled trailer go.
    m_hitch.reset();
    m_hitchBody = {};
    m_coupled.Reset();
}

void TrailerHitchModule::OnPhysicsStep()
{
    // Asking through Hitch also rebuilds or drops the hitch when the body has changed since the
    // last step.
    if (TrailerHitch* hitch = Hitch())
        hitch->Step(GetEngine().Time().fixedStep);
}

} // namespace engine::vehicle
