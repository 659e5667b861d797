#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace engine
{
class AudioSource;
}

namespace engine::vehicle
{

class VehicleController;

/// What the truck's sounds share: a looping source on their own object, driven every frame from
/// the vehicle controller of this object or a parent, both found at first activation. The sound
/// holds while the game is paused (time scale 0), like the truck; without a source or a controller
/// it does nothing.
class VehicleSound : public Component
{
protected:
    void OnFirstActive() override;
    void OnFrame() override;

    /// Sets the source up once it is found (it already loops).
    virtual void Prepare(AudioSource& /*source*/) {}
    /// Follows the truck's state this frame: plays, stops, tunes the source.
    virtual void Follow(AudioSource& source, const VehicleController& controller) = 0;

private:
    Ref<AudioSource> m_source;
    Ref<VehicleController> m_controller;
};

} // namespace engine::vehicle
