/*
 * Swaps the reverb on the player's camera and the world collision of rain and snow as that camera
 * crosses a trigger volume. Enabling the component looks up the camera, its filter and the
 * particle objects; enter and exit events then go through Switch, which filters out other
 * colliders before changing either. The trigger setters store a new value and rebuild through
 * UpdateColliderType. The camera and filter are looked up only in SetupReverbFilter, while the
 * particle objects are searched for again at each switch as long as they are unset.
 */
#include "environment/InteriorWeatherController.h"

#include "environment/HalvornGlobalWeather.h"
#include "environment/WeatherParticles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectSearch.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/Camera.h"

namespace Veldra
{

void InteriorWeatherController::OnCreated()
{
    // Built at start as well as on every change, so a zone that keeps its defaults has a trigger.
    UpdateColliderType();
}

void InteriorWeatherController::OnEnabled() { SetupReverbFilter(); }

void InteriorWeatherController::TriggerType(CollisionDetectionType type)
{
    if (type == m_triggerType)
        return;
    m_triggerType = type;
    UpdateColliderType();
}

void InteriorWeatherController::TriggerSize(engine::Vector3 size)
{
    if (size == m_triggerSize)
        return;
    m_triggerSize = size;
    UpdateColliderType();
}

void InteriorWeatherController::TriggerRadius(float radius)
{
    if (radius == m_triggerRadius)
        return;
    // Stored even while the zone is a box: the rebuild then reapplies the box, and the radius
    // takes effect once the type turns spherical.
    m_triggerRadius = radius;
    UpdateColliderType();
}

void InteriorWeatherController::SetupReverbFilter()
{
    if (!m_playerCamera)
        if (engine::SceneNode* player = HalvornGlobalWeather::GetPlayer())
            m_playerCamera = player->Object().GetComponent<engine::Camera>();
    if (engine::Camera* camera = m_playerCamera.Get())
    {
        auto* filter = camera->Object().GetComponent<engine::AudioReverbFilter>();
        if (!filter)
        {
            filter = camera->Object().AddComponent<engine::AudioReverbFilter>();
            // Written only to a filter added here, so an existing one keeps its preset until the
            // camera first crosses the trigger.
            filter->reverbPreset(engine::AudioReverbPreset::Forest);
        }
        m_reverbFilter = filter;
    }
    if (!m_rainParticles)
        m_rainParticles = GetEngine().FindObject(kRainParticlesName);
    if (!m_snowParticles)
        m_snowParticles = GetEngine().FindObject(kSnowParticlesName);
}

void InteriorWeatherController::UpdateColliderType()
{
    if (m_triggerType == CollisionDetectionType::Box)
        AddBoxCollider();
    else
        AddSphericalCollider();
    ++m_triggerBuilds;
}

void InteriorWeatherController::AddBoxCollider()
{
    auto* box = Object().GetComponent<engine::BoxCollider>();
    if (!box)
        box = Object().AddComponent<engine::BoxCollider>();
    box->isTrigger(true);
    box->SetSize(m_triggerSize);
    // With both shapes left on the object, the zone would cover the two volumes together.
    if (auto* sphere = Object().GetComponent<engine::SphereCollider>())
        GetEngine().Destroy(sphere);
}

void InteriorWeatherController::AddSphericalCollider()
{
    auto* sphere = Object().GetComponent<engine::SphereCollider>();
    if (!sphere)
        sphere = Object().AddComponent<engine::SphereCollider>();
    sphere->isTrigger(true);
    sphere->SetRadius(m_triggerRadius);
    if (auto* box = Object().GetComponent<engine::BoxCollider>())
        GetEngine().Destroy(box);
}

bool InteriorWeatherController::IsPlayerCamera(const engine::Collider& other) const
{
    const engine::Camera* camera = m_playerCamera.Get();
    // Climbs from the camera's object through its parents. With the camera on a head under a body,
    // a collider on either matches, but one on a sibling of the head does not. An empty handle
    // starts the walk at null and gives false.
    for (const engine::SceneObject* o = camera ? &camera->Object() : nullptr; o; o = o->Parent())
        if (o == &other.Object())
            return true;
    return false;
}

void InteriorWeatherController::OnTriggerEntered(engine::Collider& other)
{
    Switch(other, m_interiorAudioRevertPreset, true);
}

void InteriorWeatherController::OnTriggerExited(engine::Collider& other)
{
    Switch(other, m_exteriorAudioRevertPreset, false);
}

void InteriorWeatherController::Switch(const engine::Collider& other, engine::AudioReverbPreset preset, bool inside)
{
    // Tested before the collider is identified, so without a camera whatever enters or leaves logs
    // this error.
    if (!m_playerCamera)
    {
        engine::Log::Error("Player was not found");
        return;
    }
    if (!IsPlayerCamera(other))
        return;
    // A missing filter skips only the reverb; the particles are still switched.
    if (engine::AudioReverbFilter* filter = m_reverbFilter.Get())
        filter->reverbPreset(preset);
    UpdateParticleColliders(inside);
}

void InteriorWeatherController::UpdateParticleColliders(bool enabled)
{
    // With the flag off the particles keep the collision settings they have; nothing is reset.
    if (!m_enableWeatherParticleColliders)
        return;
    if (!m_rainParticles)
        m_rainParticles = GetEngine().FindObject(kRainParticlesName);
    if (!m_snowParticles)
        m_snowParticles = GetEngine().FindObject(kSnowParticlesName);
    for (engine::SceneObject* particles : {m_rainParticles.Get(), m_snowParticles.Get()})
        if (particles)
            WeatherParticles::SetWorldCollision(*particles, enabled, m_colliderQuality, m_collideLayers);
}

} // namespace Veldra
