/*
 * Turns layer names into per-layer view and shadow distances, so that small classed objects stop
 * being drawn and stop casting shadows sooner than large ones. Both rebuilds map each layer index
 * to its name, the name to a class factor, and divide a base distance by that factor. The base is
 * the active terrain's width for views and the quality settings' shadow distance for shadows. The
 * view rebuild also fills in missing sun and moon references on the scene profile. The two
 * rebuilds share no results, so they can run in either order.
 */
#include "environment/VeldraSceneCullingProfile.h"

#include "environment/VeldraSceneProfile.h"
#include "environment/VeldraSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LayerNames.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Light.h"
#include "world/streaming/VeldraGlobal.h"

#include <cmath>

namespace Veldra
{
namespace
{
// A larger divisor gives shorter view distances, so weaker hardware draws less. A target outside
// the listed values also ends up at 1.
float TargetDivisor(VeldraConstants::EnvironmentTarget target)
{
    using T = VeldraConstants::EnvironmentTarget;
    switch (target)
    {
    case T::UltraLight:
        return 8.0f;
    case T::MobileAndVR:
        return 5.0f;
    case T::Desktop:
        return 1.5f;
    case T::PowerfulDesktop:
    case T::Custom:
        break;
    }
    return 1.0f;
}

/// The nearest integer, halves to the even one.
float RoundHalfEven(double value) { return static_cast<float>(value - std::remainder(value, 1.0)); }

/// The terrain the player is on: the first active one (none in a scene without terrain).
const engine::Terrain* ActiveTerrain(engine::Engine& engine)
{
    for (engine::Terrain* terrain : engine.Live<engine::Terrain>())
        if (terrain->Object().ActiveInHierarchy())
            return terrain;
    return nullptr;
}

// Null when no object has this name.
engine::Light* FindLight(engine::Engine& engine, std::string_view name)
{
    engine::SceneObject* object = engine.FindObject(name);
    return object ? object->GetComponent<engine::Light>() : nullptr;
}
} // namespace

float VeldraSceneCullingProfile::ClassFactor(std::string_view layerName)
{
    // The match is exact and case-sensitive, so a renamed layer silently drops to factor 0.
    if (layerName == "HV_Object_Small")
        return 5.0f;
    if (layerName == "HV_Object_Medium")
        return 3.0f;
    if (layerName == "HV_Object_Large")
        return 1.0f;
    return 0.0f;
}

float VeldraSceneCullingProfile::CameraCullingValue(float terrainWidth, VeldraConstants::EnvironmentTarget target,
                                                    float factor)
{
    // Factor 0 marks an unclassed layer and must be caught before the division. Otherwise, a 2048
    // wide terrain on Desktop gives a small layer 2048 / (5 x 1.5) = 273.07, stored as 273, and a
    // large one 1365.
    if (factor == 0.0f)
        return 0.0f;
    return RoundHalfEven(double(terrainWidth) / (double(factor) * double(TargetDivisor(target))));
}

float VeldraSceneCullingProfile::ShadowCullingValue(float shadowDistance, float factor)
{
    return factor == 0.0f ? 0.0f : RoundHalfEven(double(shadowDistance) / double(factor));
}

void VeldraSceneCullingProfile::UpdateCulling(const VeldraSettings* settings)
{
    VeldraGlobal* global = VeldraGlobal::Instance();
    // Leaving here keeps the distances of the previous rebuild.
    if (!global || !global->m_sceneProfile)
        return;
    engine::Engine& engine = global->GetEngine();
    global->MainCamera();
    VeldraSceneProfile& profile = *global->m_sceneProfile;
    // Only an empty reference is looked up, so a light assigned elsewhere is kept; a failed search
    // is repeated on the next call.
    if (!profile.m_mainDirectionalLight)
        profile.m_mainDirectionalLight = FindLight(engine, "Directional Light");
    if (!profile.m_moonLight)
        profile.m_moonLight = FindLight(engine, "Moon Light");

    // The game has no settings record: a new record's target stands in.
    const VeldraSettings defaults;
    const VeldraConstants::EnvironmentTarget target = (settings ? *settings : defaults).m_currentEnvironment;
    const engine::Terrain* terrain = ActiveTerrain(engine);
    const float width = terrain ? terrain->Size().x : 0.0f;
    std::array<float, kLayerCount> distances{};
    for (int layer = 0; layer < kLayerCount; ++layer)
        distances[layer] = terrain ? CameraCullingValue(width, target, ClassFactor(engine::LayerNames::LayerToName(layer)))
                                   : 0.0f;
    m_layerDistances = distances;
}

void VeldraSceneCullingProfile::UpdateShadow()
{
    engine::Engine* engine = engine::Engine::Current();
    const float shadowDistance = engine ? engine->App().Quality().shadowDistance : 150.0f;
    std::array<float, kLayerCount> distances{};
    // With a shadow distance of 150, small, medium and large layers get 30, 50 and 150.
    for (int layer = 0; layer < kLayerCount; ++layer)
        distances[layer] = ShadowCullingValue(shadowDistance, ClassFactor(engine::LayerNames::LayerToName(layer)));
    m_shadowLayerDistances = distances;
}

} // namespace Veldra
