// The loader manager's floating-origin operations: the origin it keeps, and the shift that moves
// the world under a new origin. Kept beside the other floating-origin pieces they drive.
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/particles/ParticleSystem.h"
#include "world/streaming/TerrainLoaderManager.h"
#include "world/streaming/origin/FloatingPointFix.h"
#include "world/streaming/origin/FloatingPointFixMember.h"
#include "world/streaming/origin/OriginShift.h"

#include <string>

namespace Veldra
{

namespace
{
constexpr int kUseDefaultTile = -99;

/// `value` rounded to the nearest float, widened back. The float passes through memory: GCC 12
/// drops the round trip when it vectorises two of them side by side (x and y of a vector).
double RoundedToFloat(double value)
{
    const volatile float rounded = static_cast<float>(value);
    return rounded;
}

std::string TileText(int tileX, int tileZ)
{
    return "Terrain_" + std::to_string(tileX) + "_" + std::to_string(tileZ);
}
} // namespace

Vector3Double TerrainLoaderManager::GetOrigin() const
{
    const Vector3Double& centre = m_sceneViewOriginLoadingBounds->center();
    return {RoundedToFloat(centre.x), RoundedToFloat(centre.y), RoundedToFloat(centre.z)};
}

void TerrainLoaderManager::SetOrigin(const Vector3Double& newOrigin)
{
    // Against the origin everything was placed with, so a member's unshifted position stays put.
    const Vector3Double delta = newOrigin - GetOrigin();
    OriginShift::MoveMembers(m_allFloatingPointFixMembers, delta);
    OriginShift::MoveVehicles(GetEngine(), delta);
    OriginShift::MoveParticles(m_allWorldSpaceParticleSystems, delta);
    m_sceneViewOriginLoadingBounds->center(newOrigin);
    if (FloatingPointFix::IsActive())
        FloatingPointFix::Instance()->totalOffset = static_cast<engine::Vector3>(GetOrigin());
    // With boxes of no size the manager's own request asks for nothing; skipping it keeps the
    // tiles' refresh times (and the random numbers that spread them) as the loaders left them.
    if (RequestsAroundOrigin())
        RefreshSceneViewLoadingRange();
    // The evaluation skips tiles that are not yet due; every loaded tile must move now, or the
    // ground under the player would stand a whole shift away until its tile came due.
    PlaceLoadedTiles();
    if (auto* physics = engine::PhysicsSystem::Find(GetEngine()))
        physics->SyncMovedNodes();
}

bool TerrainLoaderManager::RequestsAroundOrigin() const
{
    const BoundsDouble& box = m_centerSceneViewLoadingOn == CenterSceneViewLoadingOn::SceneViewCamera
                                  ? *m_sceneViewCameraLoadingBounds
                                  : *m_sceneViewOriginLoadingBounds;
    const auto some = [](const Vector3Double& e) { return e.x > 0.0 || e.y > 0.0 || e.z > 0.0; };
    return some(box.extents()) || some(m_sceneViewImpostorLoadingBounds->extents());
}

void TerrainLoaderManager::PlaceLoadedTiles()
{
    if (!m_terrainSceneStorage)
        return;
    const Vector3Double origin = GetOrigin();
    for (const auto& tile : m_terrainSceneStorage->m_terrainScenes)
    {
        tile->m_currentOriginOffset = origin;
        tile->ShiftLoadedTerrain();
    }
}

void TerrainLoaderManager::SetOriginByTargetTile(int tileX, int tileZ)
{
    if (tileX == kUseDefaultTile)
        tileX = m_originTargetTileX;
    if (tileZ == kUseDefaultTile)
        tileZ = m_originTargetTileZ;
    const std::string text = TileText(tileX, tileZ);
    const std::string coordinates = std::to_string(tileX) + "-" + std::to_string(tileZ);
    if (HasDynamicLoadedTerrains())
    {
        const double half = m_terrainSceneStorage->m_terrainTilesSize * 0.5;
        for (const auto& tile : m_terrainSceneStorage->m_terrainScenes)
            if (tile->m_scenePath.find(text) != std::string::npos)
            {
                SetOrigin({tile->m_pos.x + half, 0.0, tile->m_pos.z + half});
                return;
            }
        engine::Log::Warning("Could not find a terrain with the tile coordinates " + coordinates +
                             " in the available terrains. Please check if these coordinates are within "
                             "the available bounds.");
        return;
    }
    for (const engine::Terrain* terrain : GetEngine().Live<engine::Terrain>())
        if (terrain->Object().Name().find(text) != std::string::npos)
        {
            const engine::Vector3 position = terrain->Node().Position();
            const engine::Vector3 size = terrain->Size();
            SetOrigin(
                Vector3Double(engine::Vector3{position.x + size.x * 0.5f, 0.0f, position.z + size.z * 0.5f}));
            return;
        }
    engine::Log::Warning("Could not find a terrain with the tile coordinates " + coordinates +
                         " in the scene.");
}

} // namespace Veldra
