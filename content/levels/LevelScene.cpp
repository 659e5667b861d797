#include "content/levels/LevelScene.h"

#include "content/SceneSetup.h"
#include "content/Widgets.h"
#include "content/audio/GameMixer.h"
#include "content/levels/ChaseCamera.h"
#include "content/levels/FreeRoamWeather.h"
#include "content/levels/GameControllerScreen.h"
#include "content/levels/LevelEndLatch.h"
#include "content/levels/SceneProbes.h"
#include "content/levels/StartYard.h"
#include "content/levels/StreamedWorld.h"
#include "content/levels/ToolkitCanvas.h"
#include "content/vehicles/TrailerTemplate.h"
#include "content/vehicles/TruckTemplate.h"
#include "environment/VeldraSceneProfile.h"
#include "gameplay/CheckIfFirstTime.h"
#include "gameplay/DestroySkids.h"
#include "gameplay/InGameAdHandler.h"
#include "gameplay/KeepFPS.h"
#include "gameplay/LoseTrigger.h"
#include "gameplay/MakeScreenshotByMouseClick.h"
#include "gameplay/SpawnPlayer.h"
#include "gameplay/WinScreenTrigger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/HeightFieldCollider.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshShape.h"
#include "world/streaming/VeldraGlobal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace content
{
namespace
{

using engine::Color;
using engine::Vector3;

constexpr Color kGoalColor{0.20f, 0.85f, 0.30f, 0.35f};
constexpr Color kWaterColor{0.15f, 0.35f, 0.60f, 0.80f};
constexpr Color kBarrierColor{0.85f, 0.15f, 0.12f, 1.0f};
constexpr Color kStripeColor{0.95f, 0.95f, 0.95f, 1.0f};
constexpr float kZoneClipSeconds = 2.0f;
constexpr float kRoadLift = 0.04f; // metres above the ground, against flicker where they meet
constexpr float kRadToDeg = 57.2957795f;
constexpr float kBoundsInside = 8.0f;       // metres the out-of-bounds band reaches over the terrain's edge
constexpr float kBoundsDepth = 40.0f;       // metres across each band and wall
constexpr float kBoundsHeadroom = 60.0f;    // metres the bounds reach above and below the terrain
constexpr float kBoundsPostInset = 2.0f;    // metres the bounds posts stand inside the band
constexpr float kBoundsPostSpacing = 12.0f; // metres between two bounds posts
constexpr const char* kOffTheMap = "The truck left the mountain: stay in the valley.";

/// Creates a copy of a template with its root placed before it goes live, so that its rigid
/// bodies start where they stand.
engine::SceneObject* InstantiateAt(engine::Engine& engine,
                                   const std::shared_ptr<const engine::Template>& source, Vector3 position,
                                   engine::Quaternion rotation = {})
{
    const auto placed = engine::MakeTemplate(source->Name(),
                                             [source, position, rotation](engine::Engine& e)
                                             {
                                                 engine::SceneObject* root = e.Instantiate(*source);
                                                 if (root)
                                                 {
                                                     root->Node().SetPosition(position);
                                                     root->Node().SetRotation(rotation);
                                                 }
                                                 return root;
                                             });
    return engine.Instantiate(*placed);
}

/// A child shape for the renderer; zones keep their own scale at 1 so the collider keeps its size.
engine::MeshShape* AddShape(engine::Engine& engine, engine::SceneObject& parent, const char* name,
                            Vector3 localCentre, Vector3 size, engine::MeshKind kind, Color color)
{
    engine::SceneObject* shape = engine.CreateObject(name, &parent);
    shape->Node().SetLocalPosition(localCentre);
    shape->Node().SetLocalScale(size);
    auto* mesh = shape->AddComponent<engine::MeshShape>();
    mesh->SetKind(kind);
    mesh->SetColor(color);
    return mesh;
}

// A mountain lake: clear shallows, a deep blue middle, a light swell and foam along the banks.
std::shared_ptr<engine::Material> LakeMaterial()
{
    auto material = std::make_shared<engine::Material>("Lake Water", "HVS/HV_Water");
    material->SetColor("_EdgeWaterColor", {0.30f, 0.55f, 0.52f, 0.30f});
    material->SetColor("_UnderWaterColor", {0.05f, 0.20f, 0.35f, 0.92f});
    material->SetFloat("_TransparentDepth", 2.5f);
    material->SetFloat("_EdgeWaterDist", 0.5f);
    material->SetFloat("_WaveLength", 7.0f);
    material->SetFloat("_WaveSteepness", 0.10f);
    material->SetFloat("_WaveSpeed", 0.8f);
    material->SetVector("_WaveDirection", {1.0f, 0.0f, 0.35f});
    material->SetFloat("_FoamDepth", 0.6f);
    material->SetFloat("_FoamStrength", 0.8f);
    material->SetFloat("_ReflectionStrength", 1.0f);
    material->SetFloat("_Smoothness", 0.85f);
    return material;
}

/// A trigger box with a sound, the zone component T and the latch that ends the level once. Built dormant so
/// the zone finds its sound and collider in place when it starts.
template <class T>
engine::SceneObject* MakeZone(engine::Engine& engine, const char* name, const char* clip, Vector3 centre,
                              Vector3 size, engine::SceneObject* parent = nullptr)
{
    engine::SceneObject* zone = engine.CreateObject(name, parent);
    zone->SetActive(false);
    zone->Node().SetPosition(centre);
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->isTrigger(true);
    // Heard the same wherever the camera is: it tells the player how the level ended.
    engine::AudioSource* sound = GameMixer::AddSource(*zone, clip, GameMixer::kEffectsGroup);
    sound->SetClipLength(kZoneClipSeconds);
    zone->AddComponent<T>();
    zone->AddComponent<LevelEndLatch>();
    return zone;
}

/// A failure zone: MakeZone with LoseTrigger, whose latch tells the level lose menu `reason`.
engine::SceneObject* MakeFailureZone(engine::Engine& engine, const char* name, const char* clip,
                                     const char* reason, Vector3 centre, Vector3 size,
                                     engine::SceneObject* parent = nullptr)
{
    engine::SceneObject* zone = MakeZone<LoseTrigger>(engine, name, clip, centre, size, parent);
    zone->GetComponent<LevelEndLatch>()->lossReason = reason;
    return zone;
}

void BuildTerrain(engine::Engine& engine, const MountainTerrain& terrain)
{
    engine::SceneObject* object = engine.CreateObject(LevelScene::kTerrain);
    object->SetActive(false);
    object->Node().SetPosition(terrain.grid.Position());
    object->AddComponent<engine::Terrain>()->SetGrid(terrain.grid);
    object->AddComponent<engine::HeightFieldCollider>();
    object->SetActive(true);
}

/// Strips of road surface over the carved road, so the player sees where to drive. Each strip
/// covers one step of the route, tilted with its slope and lifted a hair above the ground.
void BuildRoadSurface(engine::Engine& engine, const MountainTerrain& terrain, Color color)
{
    engine::SceneObject* road = engine.CreateObject("Road");
    const auto& route = terrain.route;
    for (std::size_t i = 0; i + 1 < route.size(); ++i)
    {
        const Vector3 a = route[i];
        const Vector3 b = route[i + 1];
        const float run = std::hypot(b.x - a.x, b.z - a.z);
        if (run < 0.01f)
            continue;
        const float yaw = std::atan2(b.x - a.x, b.z - a.z) * kRadToDeg;
        const float pitch = -std::atan2(b.y - a.y, run) * kRadToDeg; // a positive pitch tips the strip down
        engine::SceneObject* strip = engine.CreateObject("Road Strip", road);
        strip->Node().SetPosition((a + b) * 0.5f + Vector3{0.0f, kRoadLift, 0.0f});
        strip->Node().SetRotation(engine::Quaternion::Euler(pitch, yaw, 0.0f));
        // A little longer than the step, so strips overlap at the bends instead of leaving gaps.
        strip->Node().SetLocalScale({terrain.roadWidth, 1.0f, std::hypot(run, b.y - a.y) + 0.6f});
        auto* mesh = strip->AddComponent<engine::MeshShape>();
        mesh->SetKind(engine::MeshKind::Plane);
        mesh->SetColor(color);
    }
}

void BuildGoal(engine::Engine& engine, const MountainTerrain& terrain)
{
    // Most of the goal yard: a truck that reaches the yard has arrived, and one that misses the
    // zone by a few metres does not roll on to the terrain's edge.
    const Vector3 size{26.0f, 8.0f, 18.0f};
    engine::SceneObject* goal = MakeZone<Quillmar::WinScreenTrigger>(
        engine, LevelScene::kGoal, "LevelComplete", terrain.Goal() + Vector3{0, 3, 0}, size);
    AddShape(engine, *goal, "Goal Marker", {}, size, engine::MeshKind::Box, kGoalColor);
    goal->SetActive(true);
}

void BuildWater(engine::Engine& engine, const MountainTerrain& terrain)
{
    // The zone's top lies a little above the water, so a truck rolling into the basin meets it
    // before it sinks; it spans most of the water's width.
    const float span = terrain.waterRadius * 1.7f;
    const Vector3 size{span, 3.0f, span};
    engine::SceneObject* water =
        MakeFailureZone(engine, LevelScene::kWater, "Splash", "The truck went into the water.",
                        terrain.waterCentre + Vector3{0, -1.2f, 0}, size);
    engine::MeshShape* surface = AddShape(engine, *water, "Water Surface", {0.0f, 1.2f, 0.0f},
                                          {terrain.waterRadius * 2.0f, 1.0f, terrain.waterRadius * 2.0f},
                                          engine::MeshKind::Plane, kWaterColor);
    surface->SetMaterial(LakeMaterial());
    water->SetActive(true);
    SceneProbes::Over(engine, terrain.waterCentre, {span, 60.0f, span});
}

void BuildCliff(engine::Engine& engine, const MountainTerrain& terrain)
{
    // A slab just beyond the edge, from above the truck's floor down into the gorge: a truck
    // going over meets it at once.
    const Vector3 size{terrain.cliffWidth, 11.0f, 6.0f};
    engine::SceneObject* cliff =
        MakeFailureZone(engine, LevelScene::kCliff, "Fall", "The truck went over the cliff.",
                        terrain.cliffEdge + Vector3{0.0f, -4.0f, -3.5f}, size);
    cliff->SetActive(true);
}

void BuildBarrier(engine::Engine& engine, const MountainTerrain& terrain)
{
    // The zone reaches a metre either side of the solid rail, so a truck touching the rail is in it.
    const float length = terrain.barrierLength;
    engine::SceneObject* barrier =
        MakeFailureZone(engine, LevelScene::kBarrier, "Crash", "The truck crashed into the barrier.",
                        terrain.barrierPosition + Vector3{0, 1.5f, 0}, {2.6f, 3.0f, length + 1.0f});
    engine::SceneObject* rail = engine.CreateObject("Barrier Rail", barrier);
    rail->Node().SetLocalPosition({0.0f, -0.9f, 0.0f});
    rail->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 1.2f, length});
    AddShape(engine, *rail, "Rail", {}, {0.6f, 1.2f, length}, engine::MeshKind::Box, kBarrierColor);
    for (float z = -length * 0.5f + 1.0f; z < length * 0.5f; z += 2.0f)
        AddShape(engine, *rail, "Stripe", {0.0f, 0.0f, z}, {0.62f, 1.22f, 0.5f}, engine::MeshKind::Box,
                 kStripeColor);
    barrier->SetActive(true);
}

/// The four sides of a terrain as boxes: each `depth` metres across, reaching `inside` metres
/// over the terrain's edge, and `height` metres tall around `middleY`.
struct EdgeBox
{
    const char* side;
    Vector3 centre;
    Vector3 size;
};

std::array<EdgeBox, 4> EdgeBoxes(const MountainTerrain& terrain, float inside, float depth, float height)
{
    const Vector3 at = terrain.grid.Position();
    const Vector3 extent = terrain.grid.Size();
    const float middleY = at.y + extent.y * 0.5f;
    const float cx = at.x + extent.x * 0.5f;
    const float cz = at.z + extent.z * 0.5f;
    const float along = std::max(extent.x, extent.z) + 2.0f * depth;
    const float offset = depth * 0.5f - inside; // from the edge outwards to the box's middle
    return {{
        {"North", {cx, middleY, at.z + extent.z + offset}, {along, height, depth}},
        {"South", {cx, middleY, at.z - offset}, {along, height, depth}},
        {"East", {at.x + extent.x + offset, middleY, cz}, {depth, height, along}},
        {"West", {at.x - offset, middleY, cz}, {depth, height, along}},
    }};
}

/// A mission's bounds: a failure zone band along each edge of the terrain, where the slopes end
/// and the world would, and one under the whole terrain for anything that falls through.
void BuildOutOfBounds(engine::Engine& engine, const MountainTerrain& terrain)
{
    engine::SceneObject* bounds = engine.CreateObject(LevelScene::kOutOfBounds);
    const float height = terrain.grid.Size().y + 2.0f * kBoundsHeadroom;
    for (const EdgeBox& edge : EdgeBoxes(terrain, kBoundsInside, kBoundsDepth, height))
        MakeFailureZone(engine, edge.side, "Fall", kOffTheMap, edge.centre, edge.size, bounds)
            ->SetActive(true);
    const Vector3 extent = terrain.grid.Size();
    const Vector3 below{terrain.grid.Position().x + extent.x * 0.5f,
                        terrain.grid.Position().y - kBoundsHeadroom * 0.5f,
                        terrain.grid.Position().z + extent.z * 0.5f};
    MakeFailureZone(engine, "Below", "Fall", kOffTheMap, below,
                    {extent.x + 2.0f * kBoundsDepth, kBoundsHeadroom, extent.z + 2.0f * kBoundsDepth}, bounds)
        ->SetActive(true);
}

/// Posts just inside a mission's bounds, every `kBoundsPostSpacing` metres along each edge: the
/// slopes look the same on both sides of the line, and the posts show the player where the level
/// ends before the truck crosses it.
void BuildBoundsPosts(engine::Engine& engine, const MountainTerrain& terrain)
{
    engine::SceneObject* posts = engine.CreateObject(LevelScene::kBoundsPosts);
    const Vector3 at = terrain.grid.Position();
    const Vector3 extent = terrain.grid.Size();
    const float inset = kBoundsInside + kBoundsPostInset;
    const auto place = [&](float x, float z)
    {
        engine::SceneObject* post = engine.CreateObject("Bounds Post", posts);
        post->Node().SetPosition({x, terrain.grid.SampleHeight(x, z), z});
        AddShape(engine, *post, "Post", {0.0f, 1.2f, 0.0f}, {0.4f, 2.4f, 0.4f}, engine::MeshKind::Box,
                 kBarrierColor);
    };
    for (float along = inset; along <= extent.x - inset; along += kBoundsPostSpacing)
    {
        place(at.x + along, at.z + inset);
        place(at.x + along, at.z + extent.z - inset);
    }
    for (float along = inset + kBoundsPostSpacing; along < extent.z - inset; along += kBoundsPostSpacing)
    {
        place(at.x + inset, at.z + along);
        place(at.x + extent.x - inset, at.z + along);
    }
}

/// The ravine below a ledge road: a truck that goes over the edge loses the level on its way down.
void BuildRavine(engine::Engine& engine, const MountainTerrain& terrain)
{
    if (terrain.ravine.empty())
        return;
    engine::SceneObject* ravine = engine.CreateObject(LevelScene::kRavine);
    for (const RavineSection& section : terrain.ravine)
    {
        engine::SceneObject* zone =
            MakeFailureZone(engine, "Ravine Section", "Fall", "The truck fell into the ravine.",
                            section.centre, section.size, ravine);
        zone->Node().SetRotation(engine::Quaternion::Euler(0.0f, section.yawDegrees, 0.0f));
        zone->SetActive(true);
        // A marker post where the ground falls away: from the road, the ravine's floor is out of
        // sight, and the posts show where the edge is.
        engine::SceneObject* post = engine.CreateObject("Edge Post", ravine);
        post->Node().SetPosition(section.edge);
        AddShape(engine, *post, "Post", {0.0f, 0.5f, 0.0f}, {0.15f, 1.0f, 0.15f}, engine::MeshKind::Box,
                 kStripeColor);
        AddShape(engine, *post, "Reflector", {0.0f, 0.85f, 0.0f}, {0.17f, 0.18f, 0.17f},
                 engine::MeshKind::Box, kBarrierColor);
    }
}

/// Free roam has no failure zones: solid walls along the terrain's edges keep the truck on it.
void BuildWorldWalls(engine::Engine& engine, const MountainTerrain& terrain)
{
    engine::SceneObject* walls = engine.CreateObject(LevelScene::kWorldEdge);
    const float height = terrain.grid.Size().y + 2.0f * kBoundsHeadroom;
    for (const EdgeBox& edge : EdgeBoxes(terrain, 0.0f, kBoundsDepth, height))
    {
        engine::SceneObject* wall = engine.CreateObject(edge.side, walls);
        wall->Node().SetPosition(edge.centre);
        wall->AddComponent<engine::BoxCollider>()->SetSize(edge.size);
    }
}

void BuildHelpers(engine::Engine& engine)
{
    engine.CreateObject("DestroySkids")->AddComponent<DestroySkids>();
    engine.CreateObject("KeepFPS")->AddComponent<KeepFPS>();
}

void BuildCrossPromotion(engine::Engine& engine)
{
    // Above the toolkit's window and help text (8), which its dim would otherwise leave bright.
    engine::SceneObject* panel = Widgets::Canvas(engine, LevelScene::kCrossPromotion, nullptr, 9);
    Widgets::Backdrop(engine, "Backdrop", panel, {0.05f, 0.06f, 0.08f, 0.9f});
    Widgets::Label(engine, "Title", "Try our other game!", panel, {0.0f, 120.0f}, 48);
    auto* handler = panel->AddComponent<InGameAdHandler>();
    const engine::Ref<InGameAdHandler> ref(handler);
    Widgets::Button(engine, "Get It", panel, {0.0f, -40.0f},
                    [ref]
                    {
                        if (InGameAdHandler* live = ref.Get())
                            live->OnGetItOnGooglePlayPresed();
                    });
    Widgets::Button(engine, "Close", panel, {0.0f, -140.0f},
                    [ref]
                    {
                        if (InGameAdHandler* live = ref.Get())
                            live->OnCrossPressed();
                    });
    SceneSetup::AddConfigured<CheckIfFirstTime>(
        engine, "CheckIfFirstTime", [panel](CheckIfFirstTime& check) { check.inGameAds = panel; });
}

engine::Camera* BuildCamera(engine::Engine& engine, Vector3 truckPosition)
{
    engine::SceneObject* object = engine.CreateObject("Main Camera");
    object->SetTag("MainCamera");
    auto* chase = object->AddComponent<ChaseCamera>();
    object->Node().SetPosition(truckPosition + Vector3{0.0f, chase->height, -chase->distance});
    object->Node().SetRotation(engine::Quaternion::Euler(15.0f, 0.0f, 0.0f));
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetFarClipPlane(2000.0f);
    object->AddComponent<engine::AudioListener>();
    SceneSetup::AddConfigured<MakeScreenshotByMouseClick>(engine, "Screenshot By Mouse Click",
                                                          [camera](MakeScreenshotByMouseClick& shooter)
                                                          { shooter.mainCamera = camera; });
    return camera;
}

/// The toolkit's global object: the camera the world is seen from and the scene's profile.
void BuildToolkitGlobal(engine::Engine& engine, engine::Camera& camera)
{
    auto* global = engine.CreateObject("Veldra Global")->AddComponent<Veldra::VeldraGlobal>();
    global->m_mainCamera = &camera;
    global->m_sceneProfile = std::make_shared<Veldra::VeldraSceneProfile>();
}

/// What every driving scene has besides its ground: helpers, the driving screen, the
/// cross-promotion panel, the camera, the sun and the toolkit's global object; free roam also has
/// the toolkit's canvas and the weather, with interiors along `road`.
void BuildDrivingAids(engine::Engine& engine, const LevelProfile& level, Vector3 truckPosition,
                      const std::vector<Vector3>& road)
{
    BuildHelpers(engine);
    GameControllerScreen::Build(engine, level.startFuel);
    BuildCrossPromotion(engine);
    engine::Camera* camera = BuildCamera(engine, truckPosition);
    level.look.Apply(engine);
    BuildToolkitGlobal(engine, *camera);
    if (level.mission)
        return;
    ToolkitCanvas::Build(engine);
    FreeRoamWeather::Build(engine, *camera, road);
    SceneProbes::AlongRoad(engine, road);
}

/// Free roam on the streamed world: the truck starts on the world's road and streams the tiles
/// around it. False when the world's files are missing; the caller then builds the mountain.
bool BuildStreamedFreeRoam(engine::Engine& engine, const LevelProfile& level,
                           const std::shared_ptr<const engine::Template>& truck)
{
    StreamedWorld::Start start;
    if (&level != &LevelProfile::FreeRoam() || !StreamedWorld::Available() ||
        !StreamedWorld::Build(engine, start))
        return false;
    const Vector3 truckPosition = start.position + Vector3{0.0f, TruckTemplate::kRideHeight + 0.05f, 0.0f};
    engine::SceneObject* spot = engine.CreateObject(LevelScene::kTruckPosition);
    spot->Node().SetPosition(truckPosition);
    spot->Node().SetRotation(start.rotation);
    SceneSetup::AddConfigured<SpawnPlayer>(engine, "SpawnPlayer",
                                           [&](SpawnPlayer& spawn)
                                           {
                                               spawn.truck = StreamedWorld::StreamingTruck(truck);
                                               spawn.truckPosition = spot;
                                           });
    BuildDrivingAids(engine, level, truckPosition, StreamedWorld::Route());
    StreamedWorld::CarryFloatingOrigin(engine);
    return true;
}

} // namespace

const MountainTerrain& LevelScene::TerrainOf(const LevelProfile& level)
{
    static std::map<const LevelProfile*, std::unique_ptr<MountainTerrain>> made;
    auto& terrain = made[&level];
    if (!terrain)
        terrain = std::make_unique<MountainTerrain>(MountainTerrain::Generate(level.terrain));
    return *terrain;
}

void LevelScene::Build(engine::Engine& engine, const LevelProfile& level,
                       const std::shared_ptr<const engine::Template>& truck)
{
    SceneSetup::EnsurePointerInput(engine);
    if (BuildStreamedFreeRoam(engine, level, truck))
        return;
    const MountainTerrain& terrain = TerrainOf(level);
    BuildTerrain(engine, terrain);
    BuildRoadSurface(engine, terrain, level.look.roadColor);
    StartYard::Build(engine, terrain, level.yard);

    const Vector3 truckPosition = terrain.Start() + Vector3{0.0f, TruckTemplate::kRideHeight + 0.05f, 0.0f};
    engine::SceneObject* start = engine.CreateObject(kTruckPosition);
    start->Node().SetPosition(truckPosition);
    if (level.trailer)
        InstantiateAt(engine, TrailerTemplate::Get(),
                      terrain.Start() + Vector3{0.0f, TrailerTemplate::kRideHeight + 0.05f,
                                                -TruckTemplate::kTrailerOffset});
    // The spawner comes before the driving screen: the truck must exist when the controls start.
    SceneSetup::AddConfigured<SpawnPlayer>(engine, "SpawnPlayer",
                                           [&](SpawnPlayer& spawn)
                                           {
                                               spawn.truck = truck;
                                               spawn.truckPosition = start;
                                           });

    if (level.mission)
        BuildGoal(engine, terrain);
    if (level.mission && terrain.hasHazards)
    {
        BuildWater(engine, terrain);
        BuildCliff(engine, terrain);
        BuildBarrier(engine, terrain);
    }
    if (level.mission)
    {
        BuildRavine(engine, terrain);
        BuildOutOfBounds(engine, terrain);
        BuildBoundsPosts(engine, terrain);
    }
    else
        BuildWorldWalls(engine, terrain);
    BuildDrivingAids(engine, level, truckPosition, terrain.route);
}

} // namespace content
