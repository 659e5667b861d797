#pragma once

#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/RigidBody.h"

#include <memory>

namespace engine::vehicle
{

/// The wheeled model (VehicleModel, Trailer) a component builds on its object's rigid body. The
/// model belongs to one body: when the component's body is rebuilt or removed, the old model goes
/// and a new one is built on the new body.
template <class Model> class ChassisModel
{
public:
    /// The model on `body` in `system`'s world, built from `settings` (whose chassis mass and centre of
    /// mass give way to the ones the body really has, since the wheels are mounted from them) when
    /// there is none yet, it was built on another body, or its body left the world. Null, with no
    /// model kept, while there is no body in a world; null, keeping the model, when it is not valid.
    template <class Settings>
    Model* Ensure(PhysicsSystem* system, const RigidBody* body, const Settings& settings)
    {
        const BodyId id = body && system ? body->Body() : BodyId{};
        if (!id.IsSet())
        {
            Reset();
            return nullptr;
        }
        if (!m_model || m_body != id || !m_model->IsValid())
        {
            Settings actual = settings;
            actual.chassis.mass = body->Mass();
            actual.chassis.centerOfMass = body->CenterOfMass();
            // The old model lets go of its body before the new one takes hold of it.
            m_model.reset();
            m_model = std::make_unique<Model>(system->World(), id, actual);
            m_body = id;
        }
        return m_model->IsValid() ? m_model.get() : nullptr;
    }

    /// Drops the model.
    void Reset()
    {
        m_model.reset();
        m_body = {};
    }

    /// The model last built, valid or not; null when there is none.
    Model* Get() const { return m_model.get(); }
    /// Whether a model was built and not dropped since (valid or not).
    explicit operator bool() const { return m_model != nullptr; }
    /// The model last built; only while there is one.
    Model* operator->() const { return m_model.get(); }

private:
    std::unique_ptr<Model> m_model;
    BodyId m_body; ///< the body the model was built on
};

} // namespace engine::vehicle
