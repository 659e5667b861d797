/*
 * Builds a mountain world with a ring road and writes it to a folder. Write runs the steps in
 * order: settings check, folder, one height field for the whole world, three files a tile, then
 * world.json and route.json, stopping at the first step that fails. Ground height is seeded noise
 * pulled towards the road's height near the ring; the noise is computed and smoothed world-wide,
 * while the road is blended in tile by tile. Worker threads claim rows, and later tiles, from an
 * atomic counter, and each tile worker has its own engine and TilePainter.
 */
#include "tools/WorldGenerator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/HeightGrid.h"
#include "platform/engine/physics/Terrain.h"
#include "tools/TilePainter.h"
#include "world/streaming/TerrainSceneStorage.h"
#include "world/streaming/TerrainTileFile.h"
#include "world/terrain/HeightMap.h"
#include "world/terrain/TerrainHelper.h"
#include "world/terrain/WorldCreationSettings.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <thread>
#include <vector>

namespace tools
{
namespace
{
constexpr double kTau = 2.0 * std::numbers::pi;
/// Largest share of its base by which the road's radius swings round the loop.
constexpr double kRoadRadiusSwing = 0.12 + 0.05;
/// Metres beyond the road's edge over which the ground blends from the road into the mountains.
constexpr double kRoadBlend = 45.0;

// Each step can be undone, so two different inputs never meet in one result; the shifts carry high
// bits down, where the multiplications spread them upwards again.
std::uint64_t Mix(std::uint64_t v)
{
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdull;
    v ^= v >> 33;
    v *= 0xc4ceb9fe1a85ec53ull;
    return v ^ (v >> 33);
}

/// Uniform 0..1 at one lattice point.
double Lattice(std::uint64_t seed, std::int64_t i, std::int64_t j)
{
    const std::uint64_t h = Mix(seed ^ Mix(static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull ^
                                           static_cast<std::uint64_t>(j) * 0xBF58476D1CE4E5B9ull));
    // The top 53 bits fill a double's precision exactly, so the result is at least 0 and below 1.
    return static_cast<double>(h >> 11) * 0x1.0p-53;
}

// Expects t in 0..1 and does not clamp. The slope is 0 at both ends, so noise cells join without
// creases.
double Smooth(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

/// The four lattice values of the cell one noise octave last read. Neighbouring samples mostly
/// fall in the same cell, so the hashes are worked out once per cell instead of once per sample.
struct LatticeCell
{
    std::uint64_t seed = 0;
    // No sampled cell starts here, so an untouched entry cannot match and is filled on first use,
    // even for seed 0.
    std::int64_t ix = std::numeric_limits<std::int64_t>::min();
    std::int64_t iz = 0;
    double v00 = 0, v10 = 0, v01 = 0, v11 = 0;
};

/// One remembered cell per octave of the three fractals the mountains use; per thread, since tiles
/// are written in parallel.
thread_local std::array<LatticeCell, 16> t_cells;

double ValueNoise(std::uint64_t seed, double x, double z, LatticeCell& cell)
{
    const double fx = std::floor(x), fz = std::floor(z);
    const auto ix = static_cast<std::int64_t>(fx), iz = static_cast<std::int64_t>(fz);
    // The seed is part of the key, so an entry last used for other noise is refilled rather than
    // misread.
    if (cell.seed != seed || cell.ix != ix || cell.iz != iz)
        cell = {seed,
                ix,
                iz,
                Lattice(seed, ix, iz),
                Lattice(seed, ix + 1, iz),
                Lattice(seed, ix, iz + 1),
                Lattice(seed, ix + 1, iz + 1)};
    const double tx = Smooth(x - fx), tz = Smooth(z - fz);
    const double a = cell.v00 + (cell.v10 - cell.v00) * tx;
    const double b = cell.v01 + (cell.v11 - cell.v01) * tx;
    return a + (b - a) * tz;
}

/// Octaves of value noise, 0..1; octave o remembers its cell in cells[o].
double Fractal(std::uint64_t seed, double x, double z, double wavelength, int octaves, LatticeCell* cells)
{
    double sum = 0.0, amplitude = 1.0, total = 0.0, frequency = 1.0 / wavelength;
    for (int o = 0; o < octaves; ++o)
    {
        sum += amplitude * ValueNoise(seed + static_cast<std::uint64_t>(o) * 7919u, x * frequency,
                                      z * frequency, cells[o]);
        total += amplitude;
        amplitude *= 0.5;
        frequency *= 2.0;
    }
    // Dividing by the summed amplitudes keeps the result in 0..1: two octaves weigh 1 and 0.5 over
    // 1.5. With no octaves this would be 0 / 0.
    return sum / total;
}

std::string ObjectsText(const std::string& name, bool terrain, bool collider, const nlohmann::json& markers)
{
    // An explicit array, so that without components the text holds [] and not null.
    nlohmann::json components = nlohmann::json::array();
    if (terrain)
        components.push_back({{"type", "Terrain"}});
    if (collider)
        components.push_back({{"type", "HeightFieldCollider"}});
    nlohmann::json root = {{"name", name}, {"components", components}, {"children", markers}};
    return nlohmann::json{{"objects", nlohmann::json::array({root})}}.dump();
}
} // namespace

std::string WorldGenerator::TileFileName(int x, int z, const std::string& suffix)
{
    return "Terrain_" + std::to_string(x) + "_" + std::to_string(z) + "-" + suffix + ".tile";
}

double WorldGenerator::RoadRadiusBase() const
{
    // At full swing the radius reaches 0.36 * 1.17, about 0.42 of the shorter side, which keeps
    // the ring inside the half side of 0.5.
    return 0.36 * std::min(WorldSizeX(), WorldSizeZ());
}

double WorldGenerator::RoadRadius(double angle) const
{
    // Whole multiples of the angle in the sines make the ring close, and let Blend pass atan2's
    // -pi..pi where Route counts 0..2 pi.
    const double phase = Lattice(m_settings.seed, 11, 3) * kTau;
    // The two waves swing the radius by at most kRoadRadiusSwing of its base.
    return RoadRadiusBase() *
           (1.0 + 0.12 * std::sin(3.0 * angle + phase) + 0.05 * std::sin(5.0 * angle + 2.0 * phase));
}

double WorldGenerator::RoadHeight(double angle) const
{
    const double phase = Lattice(m_settings.seed, 5, 7) * kTau;
    // Between 0.17 and 0.33 of the range, below the snow line at 0.45.
    return m_settings.heightRange * (0.25 + 0.08 * std::sin(2.0 * angle + phase));
}

void WorldGenerator::RoadPoint(double angle, double& x, double& y, double& z) const
{
    const double r = RoadRadius(angle);
    // The world's corner is the origin, so the ring is centred on half the size; Blend recovers
    // the angle with atan2(dz, dx), which must match this use of cos and sin.
    x = WorldSizeX() * 0.5 + r * std::cos(angle);
    z = WorldSizeZ() * 0.5 + r * std::sin(angle);
    y = RoadHeight(angle);
}

float WorldGenerator::Mountains(double x, double z) const
{
    const std::uint64_t seed = m_settings.seed;
    // Broad valleys decide where mountains rise; ridged noise gives them crests.
    LatticeCell* cells = t_cells.data(); // found once: a thread's own storage costs a lookup
    // The stretch turns noise of 0.1875 and below into valley floor and 0.8125 and above into full
    // mountain.
    const double valleys =
        Smooth(std::clamp(Fractal(seed + 101, x, z, 1400.0, 2, cells) * 1.6 - 0.3, 0.0, 1.0));
    // The three calls use cells 0..1, 2..7 and 8..11 of the 16. Raising an octave count means
    // moving the offsets; an overlap would cost refills, not wrong values.
    const double peaks = Fractal(seed, x, z, 420.0, 6, cells + 2);
    // Folding the noise about 0.5 turns its middle value into a crest: 0.5 gives 1, while 0 and 1
    // give 0.
    const double ridges = 1.0 - std::fabs(2.0 * Fractal(seed + 17, x, z, 260.0, 4, cells + 8) - 1.0);
    // Lies between 0.12 and about 1.02, so it can pass the height range; Blend clamps it.
    const double h = 0.12 + valleys * (0.55 * peaks + 0.35 * ridges);
    return static_cast<float>(h * m_settings.heightRange);
}

// Takes the mountain height in metres as an argument, so that WriteTile can hand in the smoothed
// field and Height a fresh value.
float WorldGenerator::Blend(double x, double z, float mountains) const
{
    const double dx = x - WorldSizeX() * 0.5, dz = z - WorldSizeZ() * 0.5;
    // Most of the world lies well off the ring the road's radius keeps to: mountains alone.
    const double base = RoadRadiusBase(),
                 reach = kRoadRadiusSwing * base + m_settings.roadWidth * 0.5 + kRoadBlend;
    // Beyond reach the radial distance from the road exceeds half its width plus kRoadBlend, so
    // the blend would be 1 anyway and the shortcut changes nothing. For base 720 and width 10,
    // reach is 122.4 + 5 + 45 = 172.4 m.
    if (std::fabs(std::hypot(dx, dz) - base) > reach)
        return std::clamp(mountains, 0.0f, m_settings.heightRange);
    const double angle = std::atan2(dz, dx);
    const double offRoad = std::fabs(std::hypot(dx, dz) - RoadRadius(angle));
    const double half = m_settings.roadWidth * 0.5;
    // 0 on the road, 1 from 45 m past its edge: with width 10, a point 27.5 m off gives 22.5 / 45
    // = 0.5, halfway between the two heights.
    const double blend = Smooth(std::clamp((offRoad - half) / kRoadBlend, 0.0, 1.0));
    const double h = RoadHeight(angle) + (mountains - RoadHeight(angle)) * blend;
    return static_cast<float>(std::clamp(h, 0.0, double(m_settings.heightRange)));
}

float WorldGenerator::Height(double x, double z) const
{
    // Leaves out the smoothing MountainField applies, so away from the road it can differ a little
    // from the written tiles.
    return Blend(x, z, Mountains(x, z));
}

bool WorldGenerator::CheckSettings(std::string& error) const
{
    Veldra::WorldCreationSettings creation;
    creation.m_tileSize = m_settings.tileSize;
    creation.m_tileHeight = m_settings.heightRange;
    creation.m_xTiles = m_settings.tilesX;
    creation.m_zTiles = m_settings.tilesZ;
    creation.m_veldraDefaults.m_heightmapResolution = m_settings.resolution;
    creation.m_veldraDefaults.m_controlTextureResolution = TilePainter::kSplatResolution;
    creation.m_veldraDefaults.m_detailResolution = TilePainter::kDetailResolution;
    creation.m_veldraDefaults.m_detailResolutionPerPatch = TilePainter::kDetailResolutionPerPatch;
    const std::string report = creation.CheckSettings();
    if (report.empty() && m_settings.impostorResolution >= 2 && m_settings.impostorSplatResolution >= 1 &&
        m_settings.impostorDetailResolution >= 0)
        return true;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);)
        engine::Log::Warning("World settings: " + line);
    // The caller gets the first problem, the log has had every line. For a report of one line find
    // gives npos and substr takes it whole.
    error = report.empty() ? "bad world settings: the stand-in's resolutions are too small"
                           : "bad world settings: " + report.substr(0, report.find('\n'));
    return false;
}

int WorldGenerator::Workers(int jobs) const
{
    // hardware_concurrency may return 0 when the count is unknown, which the outer max turns into
    // one worker.
    const int cores = m_settings.threads > 0 ? m_settings.threads : int(std::thread::hardware_concurrency());
    return std::max(1, std::min(jobs, cores));
}

WorldGenerator::Field WorldGenerator::MountainField() const
{
    Field field;
    const int cells = m_settings.resolution - 1;
    // Neighbouring tiles share their border samples: four tiles of 129 samples need 4 * 128 + 1 =
    // 513, not 516.
    field.width = m_settings.tilesX * cells + 1;
    field.depth = m_settings.tilesZ * cells + 1;
    field.heights.resize(static_cast<std::size_t>(field.width) * field.depth);
    const double step = double(m_settings.tileSize) / cells;
    std::atomic<int> next{0};
    {
        // A row goes to one worker alone, so the writes never overlap. The jthreads join where
        // this block ends, and the smoothing must wait for that because it works on the whole
        // field.
        std::vector<std::jthread> pool;
        for (int w = 0, workers = Workers(field.depth); w < workers; ++w)
            pool.emplace_back(
                [&]
                {
                    for (int j = next++; j < field.depth; j = next++)
                    {
                        float* row = field.heights.data() + static_cast<std::size_t>(j) * field.width;
                        for (int i = 0; i < field.width; ++i)
                            row[i] = Mountains(i * step, j * step) / m_settings.heightRange;
                    }
                });
    }
    // Once over the whole world, so the samples of a border stay the same for both its tiles.
    Veldra::HeightMap::Smooth(field.heights.data(), field.width, field.depth, 1);
    return field;
}

bool WorldGenerator::WriteTile(const std::filesystem::path& folder, const Field& field, int x, int z,
                               const TilePainter& painter, engine::Engine& engine, std::string& error) const
{
    const float size = static_cast<float>(m_settings.tileSize);
    const int resolution = m_settings.resolution, cells = resolution - 1;
    const double x0 = double(x) * size, z0 = double(z) * size, step = double(size) / cells;
    engine::HeightGrid grid(resolution, {size, m_settings.heightRange, size});
    std::vector<float> heights(static_cast<std::size_t>(resolution) * resolution);
    for (int j = 0; j < resolution; ++j)
    {
        // Tile x starts at column x * cells, the previous tile's last one, so both read the same
        // border value.
        const float* mountains =
            field.heights.data() + static_cast<std::size_t>(z * cells + j) * field.width + x * cells;
        // The road is blended in after the smoothing, which therefore leaves its height alone. The
        // field holds shares of the range, while Blend works in metres.
        for (int i = 0; i < resolution; ++i)
            heights[static_cast<std::size_t>(j) * resolution + i] =
                Blend(x0 + i * step, z0 + j * step, mountains[i] * m_settings.heightRange) /
                m_settings.heightRange;
    }
    grid.SetHeights(std::move(heights));

    // Given from the tile's own corner, not the world's; the ground height needs the samples set
    // above.
    const nlohmann::json markers = nlohmann::json::array(
        {{{"name", "Tile Marker"},
          {"position", {size * 0.5, grid.SampleHeight(size * 0.5f, size * 0.5f), size * 0.5}}}});
    const std::string stem = "Terrain_" + std::to_string(x) + "_" + std::to_string(z) + "-";
    engine::SceneObject* object = engine.CreateObject(stem + "Regular");
    // Set before painting, because the painter takes its world coordinates from the terrain's
    // position.
    object->Node().SetPosition({static_cast<float>(x0), 0.0f, static_cast<float>(z0)});
    auto* terrain = object->AddComponent<engine::Terrain>();
    terrain->SetGrid(grid);
    const auto write = [&](const char* suffix, const Veldra::TerrainTileContent& content)
    { return Veldra::WriteTerrainTileFile(folder / TileFileName(x, z, suffix), content, error); };
    if (!painter.Paint(*terrain, error))
    {
        // The worker's engine goes on to other tiles, so the object is removed on failure too.
        engine.DestroyImmediate(object);
        return false;
    }
    // The surface is lent to the file's content and back rather than copied: a tile's splat map is
    // a quarter of a megabyte.
    Veldra::TerrainTileContent tile{Veldra::TerrainTileKind::Regular, grid,
                                    ObjectsText(stem + "Regular", true, true, markers),
                                    std::move(terrain->MutableSurface())};
    bool written = write("Regular", tile);
    // Needed back before the resizes below, which start from the painted surface.
    terrain->MutableSurface() = std::move(tile.surface);
    tile.kind = Veldra::TerrainTileKind::Collider;
    tile.objectsText = ObjectsText(stem + "Collider", true, true, markers);
    tile.surface = {};
    written = written && write("Collider", tile);
    // The resizes alter the terrain in place, so they must follow the writing of the full-size
    // surface.
    if (written)
    {
        // The stand-in is the regular tile at lower resolutions, its trees on its coarser ground.
        Veldra::TerrainHelper::ResizeHeightmap(terrain, m_settings.impostorResolution);
        Veldra::TerrainHelper::ResizeSplatmaps(terrain, m_settings.impostorSplatResolution);
        Veldra::TerrainHelper::ResizeTerrainDetails(terrain, m_settings.impostorDetailResolution,
                                                    TilePainter::kDetailResolutionPerPatch);
        terrain->SetTreeInstances(terrain->Surface().trees, true);
        written = write("Impostor", {Veldra::TerrainTileKind::Impostor, terrain->Grid(),
                                     ObjectsText(stem + "Impostor", true, false, nlohmann::json::array()),
                                     std::move(terrain->MutableSurface())}); // the terrain goes next
    }
    engine.DestroyImmediate(object);
    return written;
}

bool WorldGenerator::WriteTiles(const std::filesystem::path& folder, const Field& field,
                                std::string& error) const
{
    const int count = m_settings.tilesX * m_settings.tilesZ;
    const std::vector<engine::Vector3> route = Route();
    std::atomic<int> next{0};
    std::mutex failureMutex;
    std::string failure;
    {
        std::vector<std::jthread> pool;
        for (int w = 0, workers = Workers(count); w < workers; ++w)
            pool.emplace_back(
                [&]
                {
                    // Each thread paints on an engine of its own.
                    engine::EngineOptions options;
                    options.settingsFile = folder / ".worldgen-settings.json";
                    options.validateEveryFrame = false;
                    engine::Engine engine(std::move(options));
                    // Declared after the engine and so destroyed first: its spawner pointer does
                    // not outlive what it points into.
                    const TilePainter painter(engine, route);
                    std::string tileError;
                    // Tiles are counted row by row: with 4 along x, i = 6 is tile x 2, z 1. A
                    // failed tile does not stop the rest.
                    for (int i = next++; i < count; i = next++)
                        if (!WriteTile(folder, field, i % m_settings.tilesX, i / m_settings.tilesX, painter,
                                       engine, tileError))
                        {
                            std::lock_guard lock(failureMutex);
                            failure = tileError;
                        }
                });
    }
    // Read without the lock, as the end of the block has joined the workers. If several tiles
    // failed, the last one stored is reported.
    error = failure;
    return failure.empty();
}

bool WorldGenerator::Write(const std::filesystem::path& folder, std::string& error) const
{
    if (!CheckSettings(error))
        return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
    {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    // Tiles come before world.json, so the list of them is not written when one has failed.
    if (!WriteTiles(folder, MountainField(), error))
        return false;

    Veldra::TerrainSceneStorage storage;
    storage.m_terrainTilesX = m_settings.tilesX;
    storage.m_terrainTilesZ = m_settings.tilesZ;
    storage.m_terrainTilesSize = m_settings.tileSize;
    const double size = m_settings.tileSize;
    for (int z = 0; z < m_settings.tilesZ; ++z)
        for (int x = 0; x < m_settings.tilesX; ++x)
        {
            auto tile = std::make_shared<Veldra::TerrainScene>();
            tile->m_pos = {x * size, 0.0, z * size};
            tile->m_bounds.center({x * size + size * 0.5, 0.0, z * size + size * 0.5});
            // Centred on height 0, so it reaches range + size each way: 512 m tiles and a 600 m
            // range give 2224 m, from -1112 to 1112.
            tile->m_bounds.size({size, 2.0 * m_settings.heightRange + 2.0 * size, size});
            tile->m_scenePath = (folder / TileFileName(x, z, "Regular")).string();
            tile->m_impostorScenePath = (folder / TileFileName(x, z, "Impostor")).string();
            tile->m_colliderScenePath = (folder / TileFileName(x, z, "Collider")).string();
            storage.m_terrainScenes.push_back(tile);
        }
    return storage.Save(folder / "world.json", error) && WriteRoute(folder / "route.json", error);
}

// Route and WriteRoute both count through here, so the painted road and the saved route share
// their points. A radius of 720 at angle 0 gives 4523.9 / 4, cut to 1130; a tiny ring still gets
// 8.
int WorldGenerator::RoutePointCount() const
{
    // Points about 4 m apart round the whole loop, start first; the start faces along the road.
    return std::max(8, static_cast<int>(kTau * RoadRadius(0.0) / 4.0));
}

std::vector<engine::Vector3> WorldGenerator::Route() const
{
    const int count = RoutePointCount();
    std::vector<engine::Vector3> route;
    // This makes count + 1 points: the last falls on the first again, so the pieces RoadNearTile
    // builds from them close the loop.
    for (int i = 0; i <= count; ++i)
    {
        double x, y, z;
        RoadPoint(kTau * i / count, x, y, z);
        route.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    }
    return route;
}

bool WorldGenerator::WriteRoute(const std::filesystem::path& path, std::string& error) const
{
    const int count = RoutePointCount();
    nlohmann::json points = nlohmann::json::array();
    for (int i = 0; i <= count; ++i)
    {
        double x, y, z;
        RoadPoint(kTau * i / count, x, y, z);
        points.push_back({x, y, z});
    }
    std::ofstream out(path, std::ios::trunc);
    out << nlohmann::json{{"route", points}}.dump() << '\n';
    // Flushing brings a failed write, such as on a full disk, to light before the result is
    // returned; a file that did not open fails here too.
    if (!out.flush())
        error = "cannot write " + path.string();
    return bool(out);
}

} // namespace tools
