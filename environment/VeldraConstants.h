#pragma once

#include "platform/engine/math/Color.h"

#include <cstdint>
#include <string_view>

namespace Veldra
{

/// The toolkit's fixed names, name prefixes, thresholds, render pipeline keywords and shared
/// enumerations. Scene objects of the toolkit are found by these exact names, so the scenes built
/// for the game must use them as they are.
class VeldraConstants
{
public:
    VeldraConstants() = delete;

    // ---- Scene object names and name prefixes ----

    /// Parent object of spawned scene objects.
    static constexpr std::string_view defaultGOSpawnTarget = "Veldra Game Object Spawns";
    /// Parent of the toolkit's tools.
    static constexpr std::string_view veldraToolsObject = "Veldra Tools";
    /// Parent of the runtime objects.
    static constexpr std::string_view veldraRuntimeObject = "Veldra Runtime";
    /// Timing data object.
    static constexpr std::string_view veldraStopWatchDataObject = "Veldra Stopwatch";
    /// Parent of the terrain tiles.
    static constexpr std::string_view veldraTerrainObjects = "Veldra Terrains";
    /// Parent of exported mesh terrains.
    static constexpr std::string_view veldraTerrainExportObjects = "Veldra Terrain Exports";
    /// The streaming manager's object.
    static constexpr std::string_view veldraTerrainLoaderManagerObjects = "Terrain Loader Manager";
    /// The player object.
    static constexpr std::string_view veldraPlayerObject = "Veldra Player";
    /// Temporary authoring tools.
    static constexpr std::string_view veldraTempSessionToolsObject = "Temp Session Tools";
    /// Water object.
    static constexpr std::string_view veldraWaterObject = "Veldra Water";
    /// Lighting object.
    static constexpr std::string_view veldraLightingObject = "Veldra Lighting";
    /// Ambient audio object.
    static constexpr std::string_view veldraAudioObject = "Veldra Audio";
    /// Authoring object.
    static constexpr std::string_view worldDesignerObject = "World Designer";
    /// Authoring object.
    static constexpr std::string_view worldGenerator = "World Generator";
    /// Authoring object.
    static constexpr std::string_view worldBiomeMasks = "World Biome Masks";
    /// Authoring object.
    static constexpr std::string_view worldMapStamper = "World Map Stamper";
    /// Authoring object.
    static constexpr std::string_view worldTempTools = "World Map Temp Tools";
    /// Authoring object.
    static constexpr std::string_view worldMapLocalStamper = "Local Map Stamp Preview";
    /// Authoring object.
    static constexpr std::string_view worldMapWorldStamper = "World Map Stamp Preview";
    /// Name prefix of world-map terrains: any object name that begins with it, suffix or not.
    static constexpr std::string_view worldMapTerrainPrefix = "World Map";
    /// Authoring object.
    static constexpr std::string_view worldMapStampTokenSpawnTarget = "Stamp Token";
    /// Water surface object.
    static constexpr std::string_view waterSurfaceObject = "Water Surface";
    /// Name of the underwater material.
    static constexpr std::string_view veldraUnderwaterMaterial = "Veldra Ocean Underwater";
    /// Thunder effect object.
    static constexpr std::string_view VeldraThunderObjectName = "Veldra Thunder";
    /// Authoring object.
    static constexpr std::string_view StamperObject = "Stamper";
    /// The global weather's object.
    static constexpr std::string_view veldraWeatherObject = "Veldra Weather";
    /// Planar reflection object.
    static constexpr std::string_view veldraPlanarReflections = "Veldra Planar Reflections";
    /// Planar reflection object of the high-definition pipeline.
    static constexpr std::string_view veldraHDPlanarReflections = "Veldra HD Planar Reflections";
    /// Reflection camera.
    static constexpr std::string_view veldraPlanarReflectionsCamera = "Veldra Planar Reflections Camera";
    /// Player template name: free-flying camera.
    static constexpr std::string_view playerFlyCamName = "FlyCam";
    /// Player template name: first-person controller.
    static constexpr std::string_view playerFirstPersonName = "FPSController";
    /// Player template name: XR controller.
    static constexpr std::string_view playerXRName = "XRController";
    /// Player template name: car.
    static constexpr std::string_view m_carPlayerTemplateName = "Veldra Car";
    /// Player template name: third-person controller.
    static constexpr std::string_view playerThirdPersonName = "ThirdPersonController";
    /// Underwater effect object.
    static constexpr std::string_view underwaterTransitionObjectName =
        "Underwater Transition Post Processing";
    /// Underwater effect object.
    static constexpr std::string_view underwaterPostProcessingName = "Underwater Post Processing";
    /// Underwater effect object.
    static constexpr std::string_view underwaterHorizonName = "Underwater Horizon";
    /// Underwater effect object.
    static constexpr std::string_view underwaterEffectsName = "Underwater Effects";
    /// Loading screen object.
    static constexpr std::string_view loadingScreenName = "Veldra Loading Screen";
    /// Name prefix of exported mesh terrain groups.
    static constexpr std::string_view MeshTerrainLODGroupPrefix = "LODMesh";
    /// Name prefix of exported mesh terrains.
    static constexpr std::string_view MeshTerrainName = "Mesh Terrains";
    /// Name of impostor (low-detail) terrains.
    static constexpr std::string_view ImpostorTerrainName = "Impostor";
    /// Temporary light used while baking.
    static constexpr std::string_view BakeDirectionalLight = "OrthoBakeLight";
    /// The screenshot component's object.
    static constexpr std::string_view veldraScreenshotter = "Screen Shotter";

    // ---- Numbers ----

    /// Initial colour of a new spawner (RGBA 0..1).
    static constexpr engine::Color spawnerInitColor{1.0f, 0.9849656f, 0.7688679f, 0.0f};
    /// Threshold below which the authoring tools treat a terrain as untouched.
    static constexpr float VirginTerrainCheckThreshold = 0.01f;
    /// Most textures shown side by side in a preview.
    static constexpr int maxPreviewedTextures = 5;
    /// Smallest step of a location change in the authoring tools.
    static constexpr float minlocationIncrement = 0.01f;

    // ---- Render pipeline keywords ----

    /// Keyword of the built-in pipeline.
    static constexpr std::string_view builtInKeyWord = "SP";
    /// Keyword of the lightweight pipeline.
    static constexpr std::string_view lightweightKeyWord = "LW";
    /// Keyword of the universal pipeline.
    static constexpr std::string_view universalKeyWord = "UP";
    /// Keyword of the high-definition pipeline.
    static constexpr std::string_view highDefinitionKeyWord = "HD";

    // ---- Shared enumerations ----

    /// Kind of resource a spawner places.
    enum class SpawnerResourceType : std::int32_t
    {
        TerrainTexture = 0,
        TerrainDetail = 1,
        TerrainTree = 2,
        SceneObject = 3,
        SpawnExtension = 4,
        StampDistribution = 5,
        WorldBiomeMask = 6,
        Probe = 7,
        TerrainModifierStamp = 8,
    };

    /// Hardware class a world is made for.
    enum class EnvironmentTarget : std::int32_t
    {
        UltraLight = 0,
        MobileAndVR = 1,
        Desktop = 2,
        PowerfulDesktop = 3,
        Custom = 4,
    };

    /// Preset of a world's size.
    enum class EnvironmentSizePreset : std::int32_t
    {
        Tiny = 0,
        Small = 1,
        Medium = 2,
        Large = 3,
        Custom = 4,
    };

    /// Edge length of a terrain tile: 256 metres shifted left by the value.
    enum class EnvironmentSize : std::int32_t
    {
        Is256MetersSq = 0,
        Is512MetersSq = 1,
        Is1024MetersSq = 2,
        Is2048MetersSq = 3,
        Is4096MetersSq = 4,
        Is8192MetersSq = 5,
        Is16384MetersSq = 6,
    };

    /// The render pipeline in use.
    enum class EnvironmentRenderer : std::int32_t
    {
        BuiltIn = 0,
        Lightweight = 1,
        Universal = 2,
        HighDefinition = 3,
    };

    /// Edge length of a reflection probe's cube map: 16 pixels shifted left by the value.
    enum class ReflectionProbeResolution : std::int32_t
    {
        Resolution16 = 0,
        Resolution32 = 1,
        Resolution64 = 2,
        Resolution128 = 3,
        Resolution256 = 4,
        Resolution512 = 5,
        Resolution1024 = 6,
        Resolution2048 = 7,
    };

    /// When a reflection probe re-renders.
    enum class ReflectionProbeRefreshModeHV : std::int32_t
    {
        OnAwake = 0,
        EveryFrame = 1,
        ViaScripting = 2,
        ProbeManager = 3,
    };

    /// File format of a screenshot.
    enum class ImageFileType : std::int32_t
    {
        Exr = 0,
        Jpg = 1,
        Png = 2,
        Tga = 3,
    };

    /// Size preset of a screenshot; `Custom` keeps the current target size.
    enum class ScreenshotResolution : std::int32_t
    {
        Resolution640X480 = 0,
        Resolution800X600 = 1,
        Resolution1280X720 = 2,
        Resolution1366X768 = 3,
        Resolution1600X900 = 4,
        Resolution1920X1080 = 5,
        Resolution2560X1440 = 6,
        Resolution3840X2160 = 7,
        Resolution7680X4320 = 8,
        Custom = 9,
    };
};

/// The render pipeline in use, named without its class where photo mode and the UI pass it around.
using EnvironmentRenderer = VeldraConstants::EnvironmentRenderer;
/// The hardware class a world is made for, named without its class by the culling helpers.
using EnvironmentTarget = VeldraConstants::EnvironmentTarget;

} // namespace Veldra
