/*
 * Sets up free roam on the streamed world: the data on disk, the terrain loader manager, the
 * walls, the road and the truck's loading boxes. Build comes first and reports failure before it
 * has created anything, so the caller can use other terrain. StreamingTruck reads the tile size
 * from the manager that Build made, at the moment a truck is instantiated. CarryFloatingOrigin
 * looks its objects up by name and so belongs after they have been created. Route and Unshifted
 * work in world units, which differ from scene positions by the manager's origin.
 */
#include "content/levels/StreamedWorld.h"

#include "content/Widgets.h"
#include "content/levels/FreeRoamWeather.h"
#include "content/levels/RoadSurface.h"
#include "content/levels/SceneProbes.h"
#include "environment/InteriorWeatherController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/SkidMarkContainer.h"
#include "world/streaming/RigidbodyWaitForTerrainLoad.h"
#include "world/streaming/TerrainLoader.h"
#include "world/streaming/TerrainLoaderManager.h"
#include "world/streaming/VeldraLoadingScreen.h"
#include "world/streaming/origin/FloatingPointFix.h"
#include "world/streaming/origin/FloatingPointFixMember.h"
#include "world/streaming/origin/FloatingPointFixParticleSystem.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace content
{
namespace
{
constexpr float kRadToDeg = 57.2957795f;
/// Tile edge of the generated world; the truck's boxes reach 1.25 tiles (regular) and 3.75 tiles
/// (impostors) from it, as the toolkit's runtime player setup sizes them.
constexpr double kBoxTiles = 2.0 * 1.25;

// Reads the middle line as [x, y, z] triples. A missing file gives an empty route silently, while
// a malformed one logs a warning.
std::vector<engine::Vector3> ReadRoute()
{
    std::vector<engine::Vector3> route;
    std::ifstream in(StreamedWorld::Folder() / "route.json");
    if (!in)
        return route;
    try
    {
        const nlohmann::json file = nlohmann::json::parse(in);
        for (const auto& p : file.at("route"))
            route.push_back({p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>()});
    }
    catch (const std::exception& e)
    {
        engine::Log::Warning(std::string("The free-roam route cannot be read: ") + e.what());
        // Points read before the error are dropped, so callers get the whole route or none of it.
        route.clear();
    }
    return route;
}

/// Solid walls along the world's four edges keep the truck on it; nothing else ends a free drive.
void BuildWorldWalls(engine::Engine& engine, const Veldra::TerrainSceneStorage& storage, float height)
{
    const float sizeX = static_cast<float>(storage.m_terrainTilesX * storage.m_terrainTilesSize);
    const float sizeZ = static_cast<float>(storage.m_terrainTilesZ * storage.m_terrainTilesSize);
    constexpr float kDepth = 20.0f;
    // Each wall stands outside the world with its inner face on the edge: for a world 1024 m long
    // in z, the north wall's centre is at 1034 and its face at 1024. North and south are longer by
    // one depth at both ends, which closes the corners.
    const struct
    {
        const char* side;
        engine::Vector3 centre, size;
    } walls[] = {
        {"North", {sizeX * 0.5f, height * 0.5f, sizeZ + kDepth * 0.5f}, {sizeX + 2 * kDepth, height, kDepth}},
        {"South", {sizeX * 0.5f, height * 0.5f, -kDepth * 0.5f}, {sizeX + 2 * kDepth, height, kDepth}},
        {"East", {sizeX + kDepth * 0.5f, height * 0.5f, sizeZ * 0.5f}, {kDepth, height, sizeZ}},
        {"West", {-kDepth * 0.5f, height * 0.5f, sizeZ * 0.5f}, {kDepth, height, sizeZ}},
    };
    engine::SceneObject* edge = engine.CreateObject(StreamedWorld::kWorldEdge);
    for (const auto& w : walls)
    {
        engine::SceneObject* wall = engine.CreateObject(w.side, edge);
        wall->Node().SetPosition(w.centre);
        wall->AddComponent<engine::BoxCollider>()->SetSize(w.size);
    }
}

// Builds the overlay and hands its canvas, backdrop, label and progress bar to the loading screen
// component, which has them all before the overlay is switched off.
void BuildLoadingScreen(engine::Engine& engine)
{
    engine::SceneObject* overlay = Widgets::Canvas(engine, StreamedWorld::kLoadingScreen, nullptr, 50);
    auto* screen = overlay->AddComponent<Veldra::VeldraLoadingScreen>();
    screen->m_canvas = overlay->GetComponent<engine::ui::Canvas>();
    screen->m_image = Widgets::Backdrop(engine, "Backdrop", overlay, {0.06f, 0.07f, 0.09f, 1.0f});
    screen->m_text = Widgets::Label(engine, "Loading Label", "Loading the world", overlay, {0.0f, 60.0f}, 40);
    engine::SceneObject* bar = engine.CreateObject("Progress Bar", overlay);
    engine::RectLayout& rect = bar->Node().MakeRect();
    rect.anchoredPosition = {0.0f, -40.0f};
    rect.sizeDelta = {600.0f, 24.0f};
    bar->AddComponent<engine::ui::Image>()->SetColor({0.2f, 0.2f, 0.22f, 1.0f});
    engine::SceneObject* fill = engine.CreateObject("Fill", bar);
    fill->Node().MakeRect();
    fill->AddComponent<engine::ui::Image>()->SetColor({0.95f, 0.65f, 0.15f, 1.0f});
    auto* slider = bar->AddComponent<engine::ui::Slider>();
    slider->SetFillRect(fill);
    // The slider only displays progress; the player must not be able to drag it.
    slider->SetInteractable(false);
    screen->m_progressBar = slider;
    // The manager's start-up shows it.
    overlay->SetActive(false);
}

} // namespace

std::filesystem::path StreamedWorld::Folder()
{
    // An empty variable counts as unset, and the folder fixed at build time is used. The variable
    // is read at each call.
    if (const char* overridden = std::getenv("RIDGEHAUL_WORLD_DIR"); overridden && *overridden)
        return overridden;
    return RIDGEHAUL_WORLD_DIR;
}

// Checks only that the world file exists; Build can still fail on its contents or on the route.
bool StreamedWorld::Available()
{
    return std::filesystem::exists(Folder() / "world.json");
}

const std::vector<engine::Vector3>& StreamedWorld::Route()
{
    // Read once, at the first call, and kept for the rest of the run. A failed read is kept too,
    // so a route file that appears later is not picked up.
    static const std::vector<engine::Vector3> route = ReadRoute();
    return route;
}

// Turns a scene position into world units. The sum is made in double and narrowed at the end;
// without a manager there is no shift and the position comes back as it is.
engine::Vector3 StreamedWorld::Unshifted(engine::Vector3 enginePosition)
{
    const Veldra::TerrainLoaderManager* manager = Veldra::TerrainLoaderManager::GetInstanceWithoutCreation();
    return manager
               ? static_cast<engine::Vector3>(Veldra::Vector3Double(enginePosition) + manager->GetOrigin())
               : enginePosition;
}

// Puts the origin shift on the camera and marks what must move with it. Without a main camera
// nothing is marked. Objects not found by name are skipped, so any created after this call stay
// behind at a shift.
void StreamedWorld::CarryFloatingOrigin(engine::Engine& engine)
{
    engine::SceneObject* camera = engine.FindWithTag("MainCamera");
    if (!camera)
        return;
    camera->AddComponent<Veldra::FloatingPointFix>()->threshold = kOriginThreshold;
    // What else moves with the world: the walls along the edges, the skid marks, the weather's
    // interiors and the reflection probes, and the rain and snow (the manager places the tiles).
    engine::SceneObject* members[] = {
        engine.FindObject(kWorldEdge), &engine::vehicle::SkidMarkContainer::FindOrCreate(engine)->Object(),
        engine.FindObject(FreeRoamWeather::kFixturesName), engine.FindObject(SceneProbes::kParentName)};
    // An object that already has a member component is left alone, so that it does not get a
    // second one.
    for (engine::SceneObject* member : members)
        if (member && !member->GetComponent<Veldra::FloatingPointFixMember>())
            member->AddComponent<Veldra::FloatingPointFixMember>();
    for (const char* fall : {Veldra::InteriorWeatherController::kRainParticlesName,
                             Veldra::InteriorWeatherController::kSnowParticlesName})
        if (engine::SceneObject* particles = engine.FindObject(fall))
            if (!particles->GetComponent<Veldra::FloatingPointFixMember>())
                particles->AddComponent<Veldra::FloatingPointFixParticleSystem>();
}

bool StreamedWorld::Build(engine::Engine& engine, Start& start)
{
    std::string error;
    std::shared_ptr<Veldra::TerrainSceneStorage> storage =
        Veldra::TerrainSceneStorage::Load(Folder() / "world.json", error);
    const std::vector<engine::Vector3>& route = Route();
    // A heading needs two route points. `start` is left untouched on failure.
    if (!storage || route.size() < 2)
    {
        engine::Log::Warning("The streamed world cannot be read (" + (error.empty() ? "no route" : error) +
                             "); free roam uses the mountain terrain");
        return false;
    }
    BuildLoadingScreen(engine);
    engine::SceneObject* runtime = engine.CreateObject("Veldra Runtime");
    engine::SceneObject* object = engine.CreateObject("Terrain Loader Manager", runtime);
    auto* manager = object->AddComponent<Veldra::TerrainLoaderManager>();
    manager->m_terrainSceneStorage = storage;
    // The truck's loader is the one requester: the manager asks for nothing around the origin.
    manager->m_sceneViewOriginLoadingBounds->extents({0, 0, 0});
    manager->m_sceneViewImpostorLoadingBounds->extents({0, 0, 0});
    // The walls are placed at plain world coordinates, which match the scene only while the origin
    // is still zero.
    BuildWorldWalls(engine, *storage, 2000.0f);
    engine::SceneObject* road = engine.CreateObject("Road");
    road->AddComponent<RoadSurface>()->SetRoute(route);

    const engine::Vector3 a = route[0], b = route[1];
    start.position = a;
    // The truck faces from the first route point to the second, turned about the vertical axis
    // only: a second point straight along +x gives 90 degrees, and a slope does not tilt it.
    start.rotation = engine::Quaternion::Euler(0.0f, std::atan2(b.x - a.x, b.z - a.z) * kRadToDeg, 0.0f);
    return true;
}

std::shared_ptr<const engine::Template>
StreamedWorld::StreamingTruck(std::shared_ptr<const engine::Template> truck)
{
    // The lambda holds its own share of the original template, which therefore lives as long as
    // the wrapper. The body runs at each instantiation, not here.
    return engine::MakeTemplate(truck->Name(),
                                [truck](engine::Engine& e)
                                {
                                    engine::SceneObject* root = e.Instantiate(*truck);
                                    if (!root)
                                        return root;
                                    const Veldra::TerrainLoaderManager* manager =
                                        Veldra::TerrainLoaderManager::GetInstanceWithoutCreation();
                                    // Without a manager or its storage the boxes are sized for
                                    // tiles of 256.
                                    const double tile =
                                        manager && manager->m_terrainSceneStorage
                                            ? manager->m_terrainSceneStorage->m_terrainTilesSize
                                            : 256.0;
                                    // Full edge of the regular box, twice its reach: tiles of 256
                                    // give 640, or 320 to each side. The impostor box is three
                                    // times that, 1920, reaching 960 or 3.75 tiles.
                                    const double s = kBoxTiles * tile;
                                    auto* loader = root->AddComponent<Veldra::TerrainLoader>();
                                    loader->m_loadingBoundsRegular->size({s, s, s});
                                    loader->m_loadingBoundsImpostor->size({3 * s, 3 * s, 3 * s});
                                    loader->m_loadMode = Veldra::LoadMode::RuntimeAlways;
                                    root->AddComponent<Veldra::RigidbodyWaitForTerrainLoad>();
                                    // The camera carries the floating origin; the truck moves with it.
                                    root->AddComponent<Veldra::FloatingPointFixMember>();
                                    return root;
                                });
}

} // namespace content
