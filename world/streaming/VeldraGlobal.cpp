#include "world/streaming/VeldraGlobal.h"

#include "platform/engine/SceneObject.h"
#include "world/streaming/TerrainLoader.h"
#include "world/streaming/TerrainLoaderManager.h"

namespace Veldra
{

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
    const Vector3Double centre(playerObj->Node().Position());
    loader->m_loadingBoundsRegular->center(centre);
    loader->m_loadingBoundsRegular->size({s, s, s});
    loader->m_loadingBoundsImpostor->center(centre);
    loader->m_loadingBoundsImpostor->size({3 * s, 3 * s, 3 * s});
    loader->LoadMode(LoadMode::RuntimeAlways);
}

} // namespace Veldra
