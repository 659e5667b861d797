#pragma once

#include "platform/engine/Component.h"
#include "platform/vehicle/ChassisModel.h"
#include "platform/vehicle/Trailer.h"

#include <memory>

namespace engine::vehicle
{

/// A trailer as a component: a centre-axle trailer (Trailer) on its object's RigidBody and
/// BoxCollider, added at creation when missing. Its parking brake holds it while uncoupled; a
/// truck's TrailerHitchModule couples it.
class TrailerModule : public Component
{
public:
    /// Per-frame code lists the enabled ones through Engine::Live<TrailerModule>().
    using LiveKind = TrailerModule;
    explicit TrailerModule(const TrailerSettings& settings = {});
    ~TrailerModule() override;

    /// The tuning; takes effect when the model is next built.
    const TrailerSettings& Settings() const { return m_settings; }
    void SetSettings(const TrailerSettings& settings) { m_settings = settings; }

    /// The trailer model once built (at creation of the body, at the latest the first physics step).
    Trailer* Model();
    /// Whether a truck's hitch holds this trailer.
    bool IsCoupled();
    /// The coupling point in world space (the node's position before the model exists).
    Vector3 HitchWorldPoint();
    /// Wheels on the ground after the last step.
    int WheelsInContact();
    /// The world, this trailer with it, was moved by `offset` between two steps: its wheels'
    /// contacts follow at once.
    void ShiftWorldState(Vector3 offset);

protected:
    void OnCreated() override;
    void OnDisabled() override;
    void OnPhysicsStep() override;

private:
    PhysicsSystem* m_system = nullptr; ///< the engine's service, which outlives every component
    TrailerSettings m_settings;
    ChassisModel<Trailer> m_model;
};

} // namespace engine::vehicle
