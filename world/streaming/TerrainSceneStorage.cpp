/*
 * Loads and saves a world's tile list and streaming switches as JSON. Load resolves the scene,
 * impostor and collider paths against the folder of the data and answers a failure, from opening
 * to a missing key, with null and a reason. Save shortens those paths again where it can and
 * replaces the old data by a rename once the new text is complete.
 */
#include "world/streaming/TerrainSceneStorage.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace Veldra
{
namespace
{
using nlohmann::json;

json Vec(const Vector3Double& v)
{
    return json::array({v.x, v.y, v.z});
}

// Too few elements make at() throw, which Load turns into its error result.
Vector3Double ReadVec(const json& j)
{
    return {j.at(0).get<double>(), j.at(1).get<double>(), j.at(2).get<double>()};
}

std::string Relative(const std::string& path, const std::filesystem::path& folder)
{
    if (path.empty())
        return path;
    // Works on the text of the paths alone. With the folder /world, /world/tiles/a.tile becomes
    // tiles/a.tile, while /other/a.tile would become ../other/a.tile and is therefore kept
    // unchanged.
    const std::filesystem::path relative = std::filesystem::path(path).lexically_relative(folder);
    return relative.empty() || relative.string().starts_with("..") ? path : relative.string();
}

std::string Absolute(const std::string& path, const std::filesystem::path& folder)
{
    // Empty stays empty, because TerrainScene takes an empty impostor path to mean that there is
    // no impostor.
    if (path.empty() || std::filesystem::path(path).is_absolute())
        return path;
    return (folder / path).lexically_normal().string();
}

std::shared_ptr<TerrainScene> ReadTile(const json& j, const std::filesystem::path& folder)
{
    auto tile = std::make_shared<TerrainScene>();
    // Position, box and regular scene are required, as at() throws without them; impostor and
    // collider may be left out.
    tile->m_pos = ReadVec(j.at("pos"));
    tile->m_bounds.center(ReadVec(j.at("center")));
    tile->m_bounds.size(ReadVec(j.at("size")));
    tile->m_scenePath = Absolute(j.at("scene").get<std::string>(), folder);
    tile->m_impostorScenePath = Absolute(j.value("impostor", std::string()), folder);
    tile->m_colliderScenePath = Absolute(j.value("collider", std::string()), folder);
    tile->m_backupScenePath = j.value("backup", std::string());
    return tile;
}
} // namespace

std::shared_ptr<TerrainSceneStorage> TerrainSceneStorage::Load(const std::filesystem::path& path,
                                                               std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = "cannot open " + path.string();
        return nullptr;
    }
    try
    {
        const json j = json::parse(in);
        auto storage = std::make_shared<TerrainSceneStorage>();
        // An absent key takes the default given here, but a value of the wrong type still throws.
        storage->m_terrainLoadingEnabled = j.value("terrainLoadingEnabled", true);
        storage->m_colliderOnlyLoading = j.value("colliderOnlyLoading", false);
        storage->m_terrainTilesX = j.value("tilesX", 1);
        storage->m_terrainTilesZ = j.value("tilesZ", 1);
        storage->m_terrainTilesSize = j.value("tileSize", 0);
        storage->m_useFloatingPointFix = j.value("useFloatingPointFix", false);
        storage->m_hasWorldMap = j.value("hasWorldMap", false);
        const std::filesystem::path folder = path.parent_path();
        for (const json& tile : j.at("tiles"))
            storage->m_terrainScenes.push_back(ReadTile(tile, folder));
        return storage;
    }
    catch (const std::exception& e)
    {
        error = path.string() + ": " + e.what();
        return nullptr;
    }
}

bool TerrainSceneStorage::Save(const std::filesystem::path& path, std::string& error) const
{
    const std::filesystem::path folder = path.parent_path();
    json tiles = json::array();
    for (const auto& t : m_terrainScenes)
        tiles.push_back({{"pos", Vec(t->m_pos)},
                         {"center", Vec(t->m_bounds.center())},
                         {"size", Vec(t->m_bounds.size())},
                         {"scene", Relative(t->m_scenePath, folder)},
                         {"impostor", Relative(t->m_impostorScenePath, folder)},
                         {"collider", Relative(t->m_colliderScenePath, folder)}});
    const json j = {{"terrainLoadingEnabled", m_terrainLoadingEnabled},
                    {"colliderOnlyLoading", m_colliderOnlyLoading},
                    {"tilesX", m_terrainTilesX},
                    {"tilesZ", m_terrainTilesZ},
                    {"tileSize", m_terrainTilesSize},
                    {"useFloatingPointFix", m_useFloatingPointFix},
                    {"hasWorldMap", m_hasWorldMap},
                    {"tiles", tiles}};
    // Written beside the target and renamed over it, so a failed write leaves the previous data as
    // it was.
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << j.dump(1) << '\n';
        // Flushing brings out write errors and also catches a failed open. The inner scope closes
        // the stream before the rename.
        if (!out.flush())
        {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec)
        error = "cannot rename " + temporary.string() + ": " + ec.message();
    return !ec;
}

} // namespace Veldra
