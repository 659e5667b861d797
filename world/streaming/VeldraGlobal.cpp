/*
 * Keeps one component per world reachable through a static handle, answers which camera the world
 * is seen from, and fits a player object with terrain streaming boxes. The handle is filled at
 * creation or by the first successful search, and emptied when its holder is destroyed. Camera
 * lookups work with no instance at all by asking the engine directly.
 */
#include "world/streaming/VeldraGlobal.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "world/streaming/TerrainLoader.h"
#include "world/streaming/TerrainLoaderManager.h"

namespace Veldra
{

engine::Ref<VeldraGlobal> VeldraGlobal::m_instance;

VeldraGlobal* VeldraGlobal::Instance()
{
    if (VeldraGlobal* known = m_instance.Get())
        return known;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine)
        return nullptr;
    if (VeldraGlobal* found = engine->FindComponent<VeldraGlobal>())
        m_instance = found;
    return m_instance.Get();
}

void VeldraGlobal::OnCreated()
{
    // The first to register wins; a later one removes itself and leaves the handle alone.
    if (m_instance && m_instance.Get() != this)
    {
        GetEngine().Destroy(this);
        return;
    }
    m_instance = this;
}

void VeldraGlobal::OnDestroyed()
{
    // A rejected duplicate comes through here too, and must not clear the survivor's handle.
    if (m_instance.Get() == this)
        m_instance.Reset();
}

engine::Camera* VeldraGlobal::MainCamera()
{
    if (!m_mainCamera)
        m_mainCamera = engine::Camera::Main(GetEngine());
    return m_mainCamera.Get();
}

engine::Camera* VeldraGlobal::FindMainCamera()
{
    if (VeldraGlobal* global = Instance())
        return global->MainCamera();
    engine::Engine* engine = engine::Engine::Current();
    return engine ? engine::Camera::Main(*engine) : nullptr;
}

void VeldraGlobal::FinalizePlayerObjectRuntime(engine::SceneObject* playerObj, bool /*checkYWithSeaLevel*/)
{
    if (!playerObj || !TerrainLoaderManager::HasDynamicLoadedTerrains())
        return;
    auto* loader = playerObj->GetComponent<TerrainLoader>();
    if (!loader)
        loader = playerObj->AddComponent<TerrainLoader>();
    // The boxes are sized from the storage's tile size: at start no terrain is loaded yet, so a size
    // taken from a loaded terrain would leave the first request with empty boxes.
    const double s =
        2.0 * 1.25 *
        TerrainLoaderManager::GetInstanceWithoutCreation()->m_terrainSceneStorage->m_terrainTilesSize;
    // With tiles of 1000 units, s is 2500, so the regular box reaches 1250 from the object on
    // either side and the impostor box, 7500 wide, reaches 3750.
    const Vector3Double centre(playerObj->Node().Position());
    loader->m_loadingBoundsRegular->center(centre);
    loader->m_loadingBoundsRegular->size({s, s, s});
    loader->m_loadingBoundsImpostor->center(centre);
    loader->m_loadingBoundsImpostor->size({3 * s, 3 * s, 3 * s});
    loader->LoadMode(LoadMode::RuntimeAlways);
}

} // namespace Veldra
