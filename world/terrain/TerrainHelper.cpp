/*
 * Answers questions about the world's ground: which terrain lies at a point, how far the world
 * reaches, which tiles a box touches, and where a random point on a surface is. Several queries
 * first ask TerrainLoaderManager whether the world is streamed and read its tile records;
 * otherwise they read the engine's enabled terrains, and the count and world bounds can also take
 * in exported mesh terrains. The list of enabled terrains is fetched anew for each use, so no
 * terrain pointer is kept between calls. The centre, range and layer queries build on
 * GetActiveTerrain, while point lookups share the small eligibility and rectangle tests at the
 * top.
 */
#include "world/terrain/TerrainHelper.h"

#include "environment/VeldraConstants.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LayerNames.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectSearch.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/MeshShape.h"
#include "world/streaming/TerrainLoaderManager.h"
#include "world/terrain/VeldraSessionManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Veldra
{

using engine::Bounds;
using engine::Terrain;
using engine::Vector3;

namespace
{
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// The order matters to callers: the last entry is taken as the current active terrain. Without an
// engine the list is empty, so callers can loop over it without a null check.
std::vector<Terrain*> EnabledTerrains()
{
    engine::Engine* engine = engine::Engine::Current();
    return engine ? engine->Live<Terrain>().ToVector() : std::vector<Terrain*>{};
}

/// The engine's current active terrain: the newest enabled one.
Terrain* CurrentActiveTerrain()
{
    const std::vector<Terrain*> terrains = EnabledTerrains();
    return terrains.empty() ? nullptr : terrains.back();
}

bool HasTerrainData(const Terrain& t)
{
    // A height grid needs two samples a side to span any ground.
    return t.Resolution() >= 2;
}

// Height is ignored and all four edges count, so a point on a shared border is held by both
// neighbours: x = 100 belongs to a terrain over 0..100 and to one over 100..200.
bool RectangleHolds(const Terrain& t, Vector3 location)
{
    const Vector3 p = t.Position(), s = t.Size();
    return location.x >= p.x && location.x <= p.x + s.x && location.z >= p.z && location.z <= p.z + s.z;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr shortens the count to what is there, so a text shorter than the prefix just compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool HaveSessionManager()
{
    return VeldraSessionManager::GetSessionManager(false, true) != nullptr;
}

/// The container of exported mesh terrains, active or not; it is never made here.
engine::SceneObject* ExportContainer()
{
    engine::Engine* engine = engine::Engine::Current();
    if (!engine)
        return nullptr;
    if (engine::SceneObject* active = engine->FindObject(VeldraConstants::veldraTerrainExportObjects))
        return active;
    return engine::ObjectSearch::FindByName(*engine, VeldraConstants::veldraTerrainExportObjects);
}

/// The box a mesh shape fills: the unit cube around its object, scaled (rotation not followed).
Bounds MeshWorldBounds(const engine::SceneObject& object)
{
    // A mirrored object has a negative scale, which would turn the box inside out: (-2, 1, 3) has
    // to give the size (2, 1, 3).
    const Vector3 scale = object.Node().LossyScale();
    return Bounds(object.Node().Position(), {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

/// The shortest rotation that turns `from` onto `to` (both unit vectors).
engine::Quaternion FromToRotation(Vector3 from, Vector3 to)
{
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
    const float dot = std::clamp(Vector3::Dot(from, to), -1.0f, 1.0f);
    Vector3 axis = Vector3::Cross(from, to);
    // Parallel vectors have a cross product of almost no length, which gives no usable axis.
    if (axis.SqrMagnitude() < 1e-12f)
    {
        if (dot > 0.0f)
            return engine::Quaternion::Identity();
        // Opposite: any axis at right angles will do.
        axis = std::abs(from.x) < 0.9f ? Vector3::Cross(from, Vector3::Right()) : Vector3::Cross(from, Vector3::Up());
    }
    return engine::Quaternion::AngleAxis(std::acos(dot) * kRadToDeg, axis);
}

float Degrees0To360(float radians)
{
    // fmod keeps the sign of its input, so a negative angle needs one more turn: -pi/2 gives -90
    // and then 270.
    const float degrees = std::fmod(radians * kRadToDeg, 360.0f);
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

/// Euler angles (pitch x, yaw y, roll z) in degrees, 0..360, of the order Quaternion::Euler uses.
Vector3 ToEulerAngles(engine::Quaternion q)
{
    // Near straight up or down rounding can take this sine beyond 1, and asin would return NaN.
    const float sinPitch = std::clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
    // A quarter turn about y has w = y = 0.7071, so atan2 gets 1 and 0 and the yaw is 90 degrees.
    const float yaw = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    const float roll = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    return {Degrees0To360(std::asin(sinPitch)), Degrees0To360(yaw), Degrees0To360(roll)};
}
} // namespace

bool TerrainHelper::IsWorldMapTerrain(const Terrain* terrain)
{
    return terrain && StartsWith(terrain->Object().Name(), VeldraConstants::worldMapTerrainPrefix);
}

Terrain* TerrainHelper::GetActiveTerrain()
{
    // Every terrain the engine lists is enabled and on an active object.
    if (Terrain* current = CurrentActiveTerrain())
        return current;
    const std::vector<Terrain*> terrains = EnabledTerrains();
    return terrains.empty() ? nullptr : terrains.front();
}

Terrain* TerrainHelper::GetTerrain(Vector3 locationWU, bool selectWorldMapTerrains)
{
    // Comparing with the flag keeps the two kinds apart: a call considers either world-map
    // terrains or the others, never a mix.
    auto eligible = [&](const Terrain& t)
    { return HasTerrainData(t) && IsWorldMapTerrain(&t) == selectWorldMapTerrains; };
    // Tried before the list so that the current terrain wins where rectangles overlap or share an
    // edge.
    if (Terrain* current = CurrentActiveTerrain(); current && eligible(*current) && RectangleHolds(*current, locationWU))
        return current;
    Terrain* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (Terrain* t : EnabledTerrains())
    {
        if (!eligible(*t))
            continue;
        // A terrain that holds the point ends the search even if a nearer corner was already
        // noted, so `nearest` matters only when no rectangle holds it.
        if (RectangleHolds(*t, locationWU))
            return t;
        // Strictly nearer only: on equal distances the earlier terrain stays.
        const float distance = Vector3::Distance(t->Position(), locationWU);
        // The distance runs to the terrain's corner, not to its closest edge. For a point at x =
        // 110, a terrain over 0..100 is 110 away and one over 150..250 is 40 away, so the second
        // is chosen.
        if (distance < nearestDistance)
        {
            nearest = t;
            nearestDistance = distance;
        }
    }
    return nearest;
}

std::shared_ptr<TerrainScene> TerrainHelper::GetDynamicLoadedTerrain(Vector3 locationWU, VeldraSessionManager* gsm)
{
    // The result is dropped: the tile lookup below goes ahead whether or not there is a session
    // manager.
    if (!gsm)
        HaveSessionManager();
    TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation();
    if (!manager || !manager->TerrainSceneStorage())
        return nullptr;
    const Vector3Double at(locationWU);
    return manager->FirstTileAt(at.x, at.z,
                                [&](const TerrainScene& tile)
                                {
                                    // Compared in double precision against the tile's own box; y
                                    // plays no part, so a point far above the tile still finds it.
                                    const Vector3Double lo = tile.m_bounds.min(), hi = tile.m_bounds.max();
                                    return at.x >= lo.x && at.x <= hi.x && at.z >= lo.z && at.z <= hi.z;
                                });
}

Terrain* TerrainHelper::GetWorldMapTerrain()
{
    for (Terrain* t : EnabledTerrains())
        if (IsWorldMapTerrain(t))
            return t;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine)
        return nullptr;
    // This fallback accepts the prefix and underscore anywhere in the name, whereas the pass over
    // enabled terrains needs the prefix at the start.
    const std::string named = std::string(VeldraConstants::worldMapTerrainPrefix) + "_";
    engine::SceneObject* found = nullptr;
    // Visits a parent before its children and stops descending once `found` is set, so the first
    // match in that order wins. The lambda receives itself as an argument because it cannot refer
    // to itself by name.
    auto search = [&](auto&& self, engine::SceneObject& object) -> void
    {
        if (found)
            return;
        if (object.Name().find(named) != std::string::npos)
        {
            found = &object;
            return;
        }
        for (const auto& child : object.Children())
            self(self, *child);
    };
    for (engine::SceneObject* root : engine->RootObjects())
        search(search, *root);
    // Null when the matched object carries no Terrain.
    return found ? found->GetComponent<Terrain>() : nullptr;
}

int TerrainHelper::GetActiveTerrainCount()
{
    if (TerrainLoaderManager::HasDynamicLoadedTerrains())
    {
        int count = 0;
        for (const auto& tile : TerrainLoaderManager::TerrainScenes())
            count += (tile->m_regularLoadState == LoadState::Loaded) + (tile->m_impostorLoadState == LoadState::Loaded);
        return count;
    }
    // World-map terrains are included in this number.
    int count = static_cast<int>(EnabledTerrains().size());
    // The container may be found while inactive, so each child must prove to be active in the
    // hierarchy before it counts.
    if (engine::SceneObject* container = ExportContainer())
        for (const auto& child : container->Children())
            if (child->GetComponent<engine::MeshShape>() && child->ActiveInHierarchy() &&
                (StartsWith(child->Name(), VeldraConstants::MeshTerrainName) ||
                 StartsWith(child->Name(), VeldraConstants::MeshTerrainLODGroupPrefix)))
                ++count;
    return count;
}

bool TerrainHelper::GetTerrainBounds(const Terrain* terrain, Bounds& bounds)
{
    if (!terrain)
        return false;
    // The position is the terrain's low corner, so the box is centred there first and then moved
    // by half its size: position 0 and size 100 end up as 0..100 around 50.
    bounds = Bounds(terrain->Position(), terrain->Size());
    bounds.center = bounds.center + bounds.extents;
    return true;
}

bool TerrainHelper::GetTerrainBounds(BoundsDouble& bounds, bool activeTerrainsOnly)
{
    if (TerrainLoaderManager::HasDynamicLoadedTerrains() && !activeTerrainsOnly)
    {
        HaveSessionManager();
        const auto& tiles = TerrainLoaderManager::TerrainScenes();
        // Starting from the mean of the tile centres keeps the world origin from being pulled into
        // the box. Tiles over 500..1500 and 1500..2500 start it at 1500. Only the centre is set
        // here, not the extents.
        Vector3Double sum;
        for (const auto& tile : tiles)
            sum = sum + tile->m_bounds.center();
        bounds.center(sum / static_cast<double>(tiles.size()));
        for (const auto& tile : tiles)
            bounds.Encapsulate(tile->m_bounds);
        return true;
    }
    const std::vector<Terrain*> terrains = EnabledTerrains();
    if (!terrains.empty())
    {
        // Two passes are needed, since the mean centre must be known before the first box is
        // added. Collecting the accepted terrains also keeps the skipped ones out of both.
        std::vector<const Terrain*> taken;
        Vector3Double sum;
        for (const Terrain* t : terrains)
        {
            if (IsWorldMapTerrain(t))
                continue;
            if (!HasTerrainData(*t))
            {
                engine::Log::Warning("Terrain " + t->Object().Name() +
                                     " in the scene is missing the terrain data object!");
                continue;
            }
            taken.push_back(t);
            sum = sum + Vector3Double(t->Position() + t->Size() * 0.5f);
        }
        // When every terrain was skipped, the count is zero and must not be divided by; the box is
        // then centred on the origin and the call still returns true.
        bounds.center(taken.empty() ? Vector3Double::zero() : sum / static_cast<double>(taken.size()));
        for (const Terrain* t : taken)
        {
            Bounds box;
            GetTerrainBounds(t, box);
            bounds.Encapsulate(box);
        }
        return true;
    }
    // The box starts as a point at the origin, so the origin stays inside the result: a single
    // mesh over 100..200 in x gives 0..200.
    bounds.center(Vector3Double::zero());
    bounds.extents(Vector3Double::zero());
    if (engine::SceneObject* container = ExportContainer())
        for (const auto& child : container->Children())
            if (child->GetComponent<engine::MeshShape>())
                bounds.Encapsulate(MeshWorldBounds(*child));
    return true;
}

Bounds TerrainHelper::GetWorldSpaceBounds(const Terrain& t)
{
    // The terrain's own box spans its grid from the local origin; the object places it.
    Bounds box(t.Size() * 0.5f, t.Size());
    box.center = box.center + t.Position();
    return box;
}

Vector3 TerrainHelper::GetActiveTerrainCenter(bool flushToGround)
{
    Terrain* terrain = GetActiveTerrain();
    Bounds box;
    // Also the null check: this is false for a null terrain, so `terrain` can be dereferenced
    // further down.
    if (!GetTerrainBounds(terrain, box))
        return Vector3::Zero();
    if (!flushToGround)
        return box.center;
    return {box.center.x, terrain->SampleHeight(box.center.x, box.center.z), box.center.z};
}

Vector3 TerrainHelper::GetWorldCenter(bool sampleHeight)
{
    BoundsDouble world;
    GetTerrainBounds(world, false);
    const Vector3 centre = static_cast<Vector3>(world.center());
    if (!sampleHeight)
        return centre;
    // GetTerrain answers with the nearest terrain when none holds the centre, so the ray below is
    // left for worlds without an eligible terrain. With two terrains over 0..100 and 100..200 in
    // x, the world centre is 100 but the answer is 50 or 150, whichever terrain is current.
    if (const Terrain* t = GetTerrain(centre))
    {
        const Vector3 p = t->Position(), s = t->Size();
        const float x = p.x + s.x * 0.5f, z = p.z + s.z * 0.5f;
        return {x, t->SampleHeight(x, z), z};
    }
    if (const auto hit = engine::Physics::Raycast({centre.x, 1000000.0f, centre.z}, {0, -1, 0},
                                                  std::numeric_limits<float>::infinity()))
        return hit->point;
    return centre;
}

float TerrainHelper::GetRangeFromTerrain()
{
    const Terrain* terrain = GetActiveTerrain();
    return terrain ? std::max(terrain->Size().x, terrain->Size().z) * 0.5f : 0.0f;
}

// Shrinking takes 0.0005 off each side, so a request for 0..100 tests 0.0005..99.9995 and misses
// the tile that starts at 100. An empty list means nothing overlaps, while nullopt means the
// question could not be answered.
std::optional<std::vector<std::string>> TerrainHelper::GetTerrainsIntersectingBounds(const BoundsDouble& bounds)
{
    // Shrunk a little, so that tiles that only touch the box along an edge are left out.
    const Bounds test(static_cast<Vector3>(bounds.center()),
                      static_cast<Vector3>(bounds.size()) - Vector3{0.001f, 0.001f, 0.001f});
    std::vector<std::string> names;
    if (TerrainLoaderManager::HasDynamicLoadedTerrains())
    {
        if (!HaveSessionManager())
        {
            engine::Log::Error(
                "Trying to get terrains that intersect with bounds, but there is no session manager in scene.");
            return std::nullopt;
        }
        TerrainLoaderManager& manager = *TerrainLoaderManager::GetInstanceWithoutCreation();
        const Vector3 lo = test.Min(), hi = test.Max();
        std::vector<std::uint32_t> candidates;
        // The grid query knows only x and z and yields candidate positions in the tile list; the
        // box test that follows adds height and decides.
        manager.TileGrid().Query(lo.x, lo.z, hi.x, hi.z, candidates);
        const auto& tiles = TerrainLoaderManager::TerrainScenes();
        for (std::uint32_t position : candidates)
            if (tiles[position]->m_bounds.Intersects(test))
                names.push_back(tiles[position]->GetTerrainName());
        return names;
    }
    // World-map terrains are not passed over here, so their names can appear too.
    for (const Terrain* t : EnabledTerrains())
        if (GetWorldSpaceBounds(*t).Intersects(test))
            names.push_back(t->Object().Name());
    return names;
}

std::uint32_t TerrainHelper::GetActiveTerrainLayer()
{
    const Terrain* terrain = GetActiveTerrain();
    const int layer = terrain ? terrain->Object().Layer() : engine::LayerNames::NameToLayer("Default");
    // The remainder keeps the shift below 32, beyond which it would be undefined. Layer 8 gives
    // the mask 256; a layer of -1 wraps to a large unsigned value and gives bit 31.
    return 1u << (static_cast<unsigned>(layer) % 32u);
}

std::uint32_t TerrainHelper::GetActiveTerrainLayerAsInt()
{
    const std::uint32_t mask = GetActiveTerrainLayer();
    // Undoes the shift by trying each bit in turn: the mask 256 returns 8.
    for (std::uint32_t i = 0; i < 32; ++i)
        if (mask == (1u << i))
            return i;
    return static_cast<std::uint32_t>(engine::LayerNames::NameToLayer("Default"));
}

Vector3 TerrainHelper::GetRotationFromTerrainNormal(const Terrain* terrain, const engine::SceneObject* playerObj)
{
    if (!terrain || !playerObj)
        return Vector3::Zero();
    const Vector3 at = playerObj->Node().Position();
    const engine::Quaternion tilt = FromToRotation(Vector3::Up(), terrain->SampleNormal(at.x, at.z));
    // With the tilt on the left it acts after the player's own rotation, in world axes, so the
    // player leans with the slope whichever way it faces. On level ground the tilt is the
    // identity.
    return ToEulerAngles(tilt * playerObj->Node().Rotation());
}

std::optional<Vector3> TerrainHelper::GetRandomPositionOnTerrain(const Terrain* terrain, Vector3 start, float radius)
{
    if (!terrain)
        return std::nullopt;
    engine::RandomSource& random = terrain->GetEngine().Random();
    for (int draw = 0; draw < kMaxRandomDraws; ++draw)
    {
        // Even inside the sphere: points of the enclosing cube outside it are drawn again.
        Vector3 offset;
        // The sphere fills about 52 percent of the cube, so this takes about two tries on average.
        // These retries do not count towards kMaxRandomDraws.
        do
            offset = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        while (offset.SqrMagnitude() > 1.0f);
        // Only x and z of this point survive, since the surface supplies the height. The result
        // can therefore lie farther than `radius` from a start that is well above or below the
        // ground.
        const Vector3 point = start + offset * radius;
        if (RectangleHolds(*terrain, point))
            return Vector3{point.x, terrain->SampleHeight(point.x, point.z), point.z};
    }
    // Getting here does not prove that the sphere misses the terrain: if one draw in 1000 would
    // land on it, all 1000 still fail about 37 percent of the time.
    engine::Log::Warning("No point of terrain " + terrain->Object().Name() + " lies within " +
                         std::to_string(radius) + " m of the start after " + std::to_string(kMaxRandomDraws) +
                         " draws");
    return std::nullopt;
}

} // namespace Veldra

namespace Veldra
{

void TerrainHelper::OnCreated()
{
    // This switches off the whole object, not just the component. The static queries need no
    // instance and are unaffected.
    Object().SetActive(false);
}

} // namespace Veldra
