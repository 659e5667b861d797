#pragma once

#include "platform/engine/math/Vector3.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine
{
class Engine;
}

namespace tools
{

class TilePainter;

/// What a generated streamed world is made of. The same settings always give the same files.
struct WorldSettings
{
    std::uint64_t seed = 1;
    int tilesX = 32;
    int tilesZ = 32;
    /// Edge length of a tile, metres.
    int tileSize = 256;
    /// Height samples per tile side of the regular and collider scenes (2 m apart by default).
    int resolution = 129;
    /// Samples per side of the distant stand-in (impostor) scene.
    int impostorResolution = 17;
    /// Texels per side of the stand-in's splat map and grass grid.
    int impostorSplatResolution = 32;
    int impostorDetailResolution = 32;
    /// Metres from the lowest valley floor to the highest peak the heights can reach.
    float heightRange = 320.0f;
    /// Metres of flat road surface.
    float roadWidth = 10.0f;
    /// Worker threads; 0 means one per core.
    int threads = 0;
};

/// The generated world: mountains and valleys from seeded noise, smoothed once over the whole world,
/// and a road that loops round the middle of the world; each tile painted by the ground rules
/// (tools/TilePainter). Heights and paint come from world position only, so every border sample
/// is shared exactly by the two tiles that meet there.
class WorldGenerator
{
public:
    explicit WorldGenerator(WorldSettings settings) : m_settings(settings) {}

    /// Ground height in metres above the world's zero at world (x, z) before the mountains are
    /// smoothed; 0 .. heightRange. On the road the tiles have exactly this height.
    float Height(double x, double z) const;
    /// The point of the road at angle `angle` (radians) round the loop, on its surface.
    void RoadPoint(double angle, double& x, double& y, double& z) const;
    /// Metres along the world's x and z.
    double WorldSizeX() const { return double(m_settings.tilesX) * m_settings.tileSize; }
    double WorldSizeZ() const { return double(m_settings.tilesZ) * m_settings.tileSize; }

    /// Writes every tile's regular, impostor and collider file, the world file "world.json" and the
    /// road's middle line "route.json" into `folder`, tiles in parallel. False with a reason on
    /// failure, also for settings the terrains cannot take (their report lines are logged).
    bool Write(const std::filesystem::path& folder, std::string& error) const;
    /// The tile file name: "Terrain_{x}_{z}-{suffix}.tile".
    static std::string TileFileName(int x, int z, const std::string& suffix);

private:
    /// The mountains' normalised heights over the whole world, one sample every tile sample,
    /// smoothed once: row z holds `width` samples, 2 m apart at the default resolution.
    struct Field
    {
        int width = 0, depth = 0;
        std::vector<float> heights;
    };

    bool CheckSettings(std::string& error) const;
    int Workers(int jobs) const;
    double RoadRadiusBase() const;
    double RoadRadius(double angle) const;
    double RoadHeight(double angle) const;
    float Mountains(double x, double z) const;
    /// The road blended into the mountains at world (x, z), metres.
    float Blend(double x, double z, float mountains) const;
    Field MountainField() const;
    /// Segments of the road's middle line (route.json has one point more) and the line itself.
    int RoutePointCount() const;
    std::vector<engine::Vector3> Route() const;
    bool WriteRoute(const std::filesystem::path& path, std::string& error) const;
    bool WriteTiles(const std::filesystem::path& folder, const Field& field, std::string& error) const;
    bool WriteTile(const std::filesystem::path& folder, const Field& field, int x, int z,
                   const TilePainter& painter, engine::Engine& engine, std::string& error) const;

    WorldSettings m_settings;
};

} // namespace tools
