#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/audio/AudioReverbFilter.h"
#include "platform/engine/math/Vector3.h"

#include <cstdint>

namespace engine
{
class AudioReverbFilter;
class Camera;
class SceneObject;
} // namespace engine

namespace Veldra
{

/// Shape of an interior zone's trigger volume.
enum class CollisionDetectionType : std::int32_t
{
    Box = 0,
    Spherical = 1,
};

/// How precisely weather particles collide with the world: high 0, medium 1, low 2.
enum class ParticleCollisionQuality : std::int32_t
{
    High = 0,
    Medium = 1,
    Low = 2,
};

/// A trigger volume marking an interior (a tunnel, a shed). While the player's camera is inside,
/// the camera's reverb is the interior preset and rain and snow collide with the world on the
/// configured layers; outside, the exterior preset returns and the particles fall through.
///
/// The zone reacts to the camera's own object, or an object carrying it, entering its trigger;
/// other objects are ignored whatever their tag (the camera's object needs a collider and a
/// kinematic rigid body to be seen by the trigger: see WeatherCameraBody).
class InteriorWeatherController : public engine::Component
{
public:
    static constexpr const char* kRainParticlesName = "Veldra Rain Particles";
    static constexpr const char* kSnowParticlesName = "Veldra Snow Particles";

    engine::AudioReverbPreset m_interiorAudioRevertPreset = engine::AudioReverbPreset::Room;
    engine::AudioReverbPreset m_exteriorAudioRevertPreset = engine::AudioReverbPreset::Forest;
    bool m_enableWeatherParticleColliders = true;
    ParticleCollisionQuality m_colliderQuality = ParticleCollisionQuality::High;
    /// Layers rain and snow collide with, one bit per layer.
    std::uint32_t m_collideLayers = 1u;
    /// The player's camera; found when the zone is enabled if not set.
    engine::Ref<engine::Camera> m_playerCamera;
    /// The reverb filter on the player's camera.
    engine::Ref<engine::AudioReverbFilter> m_reverbFilter;
    engine::Ref<engine::SceneObject> m_rainParticles;
    engine::Ref<engine::SceneObject> m_snowParticles;

    /// Shape of the trigger; a change rebuilds it, a write of the same value does nothing.
    CollisionDetectionType TriggerType() const { return m_triggerType; }
    void TriggerType(CollisionDetectionType type);
    /// Size of the box volume in metres.
    engine::Vector3 TriggerSize() const { return m_triggerSize; }
    void TriggerSize(engine::Vector3 size);
    /// Radius of the sphere volume in metres.
    float TriggerRadius() const { return m_triggerRadius; }
    void TriggerRadius(float radius);

    /// Finds the player's camera (when not set) and its reverb filter, adding one with the Forest
    /// preset when it has none, and the particle objects by name.
    void SetupReverbFilter();
    /// Switches the rain's and snow's collision with the world on or off (nothing when the zone
    /// does not switch particles).
    void UpdateParticleColliders(bool enabled);
    /// Builds the trigger volume of the current type and removes the other shape's collider.
    void UpdateColliderType();
    void AddBoxCollider();
    void AddSphericalCollider();

    /// How many times the trigger volume has been built (for checks).
    int TriggerBuilds() const { return m_triggerBuilds; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerExited(engine::Collider& other) override;

private:
    /// Whether `other` is the player's camera's object or carries it.
    bool IsPlayerCamera(const engine::Collider& other) const;
    void Switch(const engine::Collider& other, engine::AudioReverbPreset preset, bool inside);

    CollisionDetectionType m_triggerType = CollisionDetectionType::Box;
    engine::Vector3 m_triggerSize{30.0f, 30.0f, 30.0f};
    float m_triggerRadius = 30.0f;
    int m_triggerBuilds = 0;
};

} // namespace Veldra
