#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/vehicle/TrailerHitch.h"

#include <memory>

namespace engine
{
class PhysicsSystem;
}

namespace engine::vehicle
{

class TrailerModule;

/// The truck's trailer coupling as a component (on the truck, beside its VehicleController): says
/// whether an active TrailerModule's coupling point is within reach (1.5 m by default), couples it
/// with a ball joint on request and lets it go on the next request.
class TrailerHitchModule : public Component
{
public:
    explicit TrailerHitchModule(const HitchSettings& settings = {});
    ~TrailerHitchModule() override;

    /// Whether an uncoupled trailer's coupling point lies within reach of the truck's.
    bool TrailerInReach();
    /// The nearest trailer in reach, or null.
    TrailerModule* FindTrailerInReach();
    /// The attach-or-detach request: lets a coupled trailer go, otherwise couples the nearest in
    /// reach. Returns whether a trailer is coupled afterwards.
    bool ToggleCoupling();
    /// Whether a trailer hangs on the hitch.
    bool IsCoupled() const;
    /// The coupled trailer, or null.
    TrailerModule* CoupledTrailer() const;
    /// The truck's coupling point in world space.
    Vector3 WorldPoint();

protected:
    void OnDisabled() override;
    void OnPhysicsStep() override;

private:
    TrailerHitch* Hitch();
    /// The hitch point on the truck, truck space: the controller's setting, else the default.
    Vector3 LocalHitchPoint() const;

    HitchSettings m_settings;
    PhysicsSystem* m_system = nullptr; ///< the engine's service, which outlives every component
    std::unique_ptr<TrailerHitch> m_hitch;
    BodyId m_hitchBody;
    Ref<TrailerModule> m_coupled;
};

} // namespace engine::vehicle
