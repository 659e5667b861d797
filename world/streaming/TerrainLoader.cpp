#include "world/streaming/TerrainLoader.h"

#include "platform/engine/SceneObject.h"
#include "world/streaming/TerrainLoaderManager.h"

#include <algorithm>

namespace Veldra
{

namespace
{
/// Shrinks a working box so that one ending exactly on a tile border does not touch the next tile
/// (intersection counts touching faces).
constexpr double kBorderShrink = 0.001;
} // namespace

void TerrainLoader::LoadMode(Veldra::LoadMode mode)
{
    m_loadMode = mode;
    UpdateTerrains();
}

void TerrainLoader::OnFrame()
{
    if (m_loadMode != LoadMode::RuntimeAlways)
        return;
    if (m_followTransform)
    {
        const Vector3Double position(Node().Position());
        m_loadingBoundsRegular->center(position);
        m_loadingBoundsImpostor->center(position);
    }
    UpdateTerrains();
}

void TerrainLoader::Shift(const BoundsDouble& box, BoundsDouble& shifted, const Vector3Double& origin)
{
    const Vector3Double e = box.extents();
    shifted.center(box.center() + origin);
    // No axis shrinks below zero: an empty box would otherwise get extents of -0.001, whose length
    // is above zero, and the loader would request the tile under it.
    shifted.extents({std::max(e.x - kBorderShrink, 0.0), std::max(e.y - kBorderShrink, 0.0),
                     std::max(e.z - kBorderShrink, 0.0)});
}

void TerrainLoader::UpdateTerrains()
{
    if (!Enabled() || !Object().ActiveInHierarchy())
        return;
    // The game is always playing: the editor modes request only while selected or always.
    if (m_loadMode == LoadMode::Disabled || (m_loadMode == LoadMode::EditorSelected && !m_isSelected))
    {
        UnloadTerrains();
        return;
    }
    TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation();
    if (!manager)
        return;
    const Vector3Double origin = manager->GetOrigin();
    if (TerrainLoaderManager::ColliderOnlyLoadingActive())
    {
        Shift(*m_loadingBoundsCollider, *m_shiftedBoundsCollider, origin);
        manager->UpdateTerrainLoadState(m_shiftedBoundsCollider.get(), nullptr, &Object(),
                                        m_minRefreshDistance, m_maxRefreshDistance, m_minRefreshMS,
                                        m_maxRefreshMS);
        return;
    }
    Shift(*m_loadingBoundsRegular, *m_shiftedBoundsRegular, origin);
    Shift(*m_loadingBoundsImpostor, *m_shiftedBoundsImpostor, origin);
    manager->UpdateTerrainLoadState(m_shiftedBoundsRegular.get(), m_shiftedBoundsImpostor.get(), &Object(),
                                    m_minRefreshDistance, m_maxRefreshDistance, m_minRefreshMS,
                                    m_maxRefreshMS);
}

void TerrainLoader::UnloadTerrains()
{
    for (const auto& tile : TerrainLoaderManager::TerrainScenes())
    {
        if (tile->HasRegularReference(&Object()))
            tile->RemoveRegularReference(&Object(), 0, false);
        if (tile->HasImpostorReference(&Object()))
            tile->RemoveImpostorReference(&Object(), 0, false);
    }
}

void TerrainLoader::Teleport(const Vector3Double& newLocation)
{
    Node().SetPosition(static_cast<engine::Vector3>(newLocation));
}

} // namespace Veldra
