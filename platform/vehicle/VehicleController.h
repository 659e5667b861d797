#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/vehicle/ChassisModel.h"
#include "platform/vehicle/VehicleModel.h"

#include <memory>

namespace engine::vehicle
{

class FuelModule;
class TrailerHitchModule;
class VehicleInputHandler;

/// The truck controller: a heavy six-wheeled truck (VehicleModel) on its object's RigidBody and
/// BoxCollider. At creation it adds what its object lacks (a rigid body, a box collider, an input
/// handler and a fuel module, sized and tuned from its settings). Every physics step it takes the
/// inputs (from the input providers while automatic input is on), serves a trailer attach/detach
/// request through the object's TrailerHitchModule, drives the wheels and burns fuel from the
/// FuelModule; an empty tank stops the engine pulling.
class VehicleController : public Component
{
public:
    /// Per-frame code lists the enabled ones through Engine::Live<VehicleController>().
    using LiveKind = VehicleController;

    explicit VehicleController(const VehicleSettings& settings = {});
    ~VehicleController() override;

    /// The tuning; takes effect when the driving model is next built (at creation or re-enabling).
    const VehicleSettings& Settings() const { return m_settings; }
    void SetSettings(const VehicleSettings& settings) { m_settings = settings; }

    /// The input handler on the same object.
    VehicleInputHandler* InputHandler() const;
    /// The fuel module on the same object, or null.
    FuelModule* Fuel() const;
    /// The rigid body of the chassis.
    RigidBody* Body() const;
    /// The driving model once built (at the first physics step), else null.
    VehicleModel* Model() const { return m_model.Get(); }

    /// Forward speed in km/h, negative backwards; 0 before the model exists.
    float SpeedKmh() const;
    /// Share of the engine's pulling force in use, 0..1.
    float EngineLoad() const;
    /// Metres driven since the model was built.
    float DistanceTravelled() const;
    /// Wheels touching the ground after the last step.
    int WheelsInContact() const;

    /// The world, this truck with it, was moved by `offset` between two steps: what the driving
    /// model keeps in world space follows at once (see VehicleModel::ShiftWorldState).
    void ShiftWorldState(Vector3 offset);

protected:
    void OnCreated() override;
    void OnDisabled() override;
    void OnPhysicsStep() override;

private:
    void ReadProviders(VehicleInputHandler& input) const;

    VehicleSettings m_settings;
    PhysicsSystem* m_system = nullptr; ///< the engine's service, which outlives every component
    ChassisModel<VehicleModel> m_model;
};

} // namespace engine::vehicle
