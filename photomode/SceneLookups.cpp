/*
 * Finds the camera, player object, sun and terrain by searching the engine anew on each call, with
 * nothing cached. MainCamera supports two of the others: Player falls back on it and ActiveTerrain
 * tests its position. A lookup that finds nothing returns null.
 */
#include "photomode/SceneLookups.h"

#include "platform/engine/Engine.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"

namespace Veldra
{

engine::Camera* SceneLookups::MainCamera(engine::Engine& engine)
{
    if (engine::Camera* main = engine::Camera::Main(engine))
        return main;
    for (engine::Camera* camera : engine.Live<engine::Camera>())
        if (camera->Object().ActiveInHierarchy())
            return camera;
    return nullptr;
}

engine::SceneObject* SceneLookups::Player(engine::Engine& engine)
{
    // The order of names is the priority: with both a FlyCam and a Player in the scene, FlyCam
    // wins.
    for (const char* name : {"ThirdPersonController", "FPSController", "FlyCam", "Player", "Veldra Car"})
        if (engine::SceneObject* player = engine.FindObject(name))
            return player;
    engine::Camera* camera = MainCamera(engine);
    return camera ? &camera->Object() : nullptr;
}

engine::Light* SceneLookups::MainSunLight(engine::Engine& engine)
{
    for (engine::Light* light : engine.Live<engine::Light>())
        if (light->Type() == engine::LightType::Directional && light->Object().ActiveInHierarchy())
            return light;
    return nullptr;
}

engine::Terrain* SceneLookups::ActiveTerrain(engine::Engine& engine)
{
    engine::Terrain* first = nullptr;
    const engine::Camera* camera = MainCamera(engine);
    for (engine::Terrain* terrain : engine.Live<engine::Terrain>())
    {
        if (!terrain->Object().ActiveInHierarchy())
            continue;
        // Kept as the fallback while the search goes on; only a terrain under the camera ends it
        // early. The test uses x and z, so the camera's height does not matter.
        if (!first)
            first = terrain;
        const engine::Vector3 eye = camera ? camera->Node().Position() : engine::Vector3{};
        if (camera && terrain->Contains(eye.x, eye.z))
            return terrain;
    }
    return first;
}

} // namespace Veldra
