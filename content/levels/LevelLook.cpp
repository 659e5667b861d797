#include "content/levels/LevelLook.h"

#include "platform/engine/Engine.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/SkyboxMaterial.h"

namespace content
{

void LevelLook::Apply(engine::Engine& engine) const
{
    engine::SceneObject* object = engine.CreateObject("Directional Light");
    object->Node().SetRotation(engine::Quaternion::Euler(sunElevation, sunHeading, 0.0f));
    auto* sun = object->AddComponent<engine::Light>();
    sun->SetType(engine::LightType::Directional);
    sun->SetColor(sunColor);
    sun->SetIntensity(sunIntensity);

    engine::SkyboxMaterial& sky = engine::SkyboxMaterial::Create(skyName);
    sky.SetGradient(skyTop, skyHorizon, skyGround);

    // The render settings outlive scenes: every driving scene sets all of them, so none carries
    // over from the level before.
    engine::RenderSettings& render = engine.App().Render();
    render.fog = true;
    render.fogMode = engine::FogMode::ExponentialSquared;
    render.fogDensity = fogDensity;
    render.fogColor = fogColor;
    render.ambientLight = ambient;
    render.ambientIntensity = 1.0f;
    render.skyboxMaterial = skyName;
}

} // namespace content
