/*
 * Runs photo mode from opening to closing. Opening picks or spawns a camera, checks the template's
 * references, freezes the player, captures the start values and builds the setting panels. Each
 * frame then counts towards the frame rate and pulls clock and weather changes into the rows.
 * Destruction hands the view and the player back and, if configured, restores the captured world.
 * m_opened is set only once opening has completed, and both the per-frame synchronisation and the
 * restoring depend on it.
 */
#include "photomode/PhotoMode.h"

#include "photomode/ActivePipeline.h"
#include "photomode/PhotoFlyCamera.h"
#include "photomode/PhotoModeButtonManager.h"
#include "photomode/PhotoModeTooltips.h"
#include "photomode/SavedValuesAtOpening.h"
#include "photomode/SceneLookups.h"
#include "photomode/SceneProfileLink.h"
#include "photomode/ScreenShotter.h"
#include "photomode/VeldraAPI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/KeyCodeName.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectSearch.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/postfx/PostProcessLayer.h"
#include "platform/ui/Text.h"
#include "ui/UIConfiguration.h"
#include "world/streaming/TerrainLoader.h"

#include <exception>

namespace Veldra
{
namespace
{
// A case-sensitive substring test; a null object counts as not matching.
bool NameHas(const engine::SceneObject* object, const char* part)
{
    return object && object->Name().find(part) != std::string::npos;
}

void SetEnabledIfSet(engine::Component* component, bool enabled)
{
    if (component)
        component->SetEnabled(enabled);
}

void ShowWrapped(const engine::Ref<engine::ui::Text>& text, const std::string& value)
{
    if (engine::ui::Text* widget = text.Get())
        widget->SetText(PhotoModeUtils::UpdateWrap(value));
}
} // namespace

PhotoMode::~PhotoMode()
{
    // Another photo mode may have registered since, and its registration must survive this one's
    // end.
    if (LivePhotoMode::Instance() == this)
        LivePhotoMode::Register(nullptr);
}

void PhotoMode::Instantiate()
{
    engine::Engine& engine = GetEngine();
    m_instance = this;
    LivePhotoMode::Register(this);
    m_renderPipeline = ActivePipeline::Get();
    if (UIConfiguration* config = UIConfiguration::Instance())
        if (engine::SceneObject* help = config->m_textContent.Get(); help && help->ActiveSelf())
            help->SetActive(false);
    if (!m_colorFlow)
        m_colorFlow = Object().GetComponent<PhotoModeColorFlow>();
    if (PhotoModeColorFlow* flow = m_colorFlow.Get())
    {
        flow->m_values = m_photoModeValues;
        flow->SetColorPickerVisable(false);
    }
    // The first frame-rate figure appears one measuring period after opening.
    m_fpsNextPeriod = static_cast<float>(engine.Time().realTime) + m_cMeasurePeriod;

    m_lastPlayerCamera = SceneLookups::MainCamera(engine);
    engine::Camera* playerCamera = m_lastPlayerCamera.Get();
    // With no main camera, or one whose object is named like "FlyCam", photo mode uses that camera
    // as its target and spawns none. The flag records this, so closing does not destroy a camera
    // that photo mode did not create.
    if (!playerCamera || NameHas(&playerCamera->Object(), "FlyCam"))
    {
        m_targetCamera = playerCamera;
        m_photoModeCameraInstantiated = false;
    }
    else
    {
        m_targetCamera = LoadPhotoModeCamera();
        m_photoModeCameraInstantiated = true;
    }

    engine::SceneObject* player = m_player ? m_player.Get() : SceneLookups::Player(engine);
    // A controller on photo mode's own object is not taken, since freezing would disable it.
    if (!m_playerController && player && player != &Object())
        m_playerController = player->GetComponent<FreeCamera>();
    engine::Camera* target = m_targetCamera.Get();
    if (m_renderPipeline == EnvironmentRenderer::BuiltIn && target && !m_postProcessingLayer)
        m_postProcessingLayer = target->Object().GetComponent<engine::PostProcessLayer>();
    // An assigned loader is kept. Otherwise it is taken from the target camera's object, and the
    // whole scene is searched only when there is no target.
    if (!m_terrainLoader)
        m_terrainLoader = target ? target->Object().GetComponent<TerrainLoader>()
                                 : engine::ObjectSearch::FindComponent<TerrainLoader>(engine);

    m_veldraUI = UIConfiguration::Instance();
    m_activeTerrain = SceneLookups::ActiveTerrain(engine);
    // Returns before the player is frozen and before any start values are captured; m_opened stays
    // false.
    if (!VerifySystems())
        return;
    // Screenshots come from the camera photo mode shows while it is open.
    if (!m_screenShotter)
        m_screenShotter = engine::ObjectSearch::FindComponent<ScreenShotter>(engine);
    if (ScreenShotter* shotter = m_screenShotter.Get(); shotter && target)
    {
        // The shotter's previous camera is remembered here because OnDestroyed gives it back.
        m_shotCameraBefore = shotter->m_mainCamera;
        shotter->m_mainCamera = target;
    }
    FreezePlayerController();
    // Must come before Setup, which may apply saved values: captured later, those would be taken
    // for the scene's own settings and put back on closing.
    SaveStartValues();
    SetupSystemMetrics();
    if (UIConfiguration* config = m_veldraUI.Get(); config && config->m_useTooltips)
        PhotoModeTooltips::Register(config->CreateTooltipManager());
    Setup();
    // Set only after the rows exist and the start values are captured, since UpdateUI needs the
    // former and OnDestroyed the latter.
    m_opened = true;
    if (auto* buttons = engine::ObjectSearch::FindComponent<PhotoModeButtonManager>(engine))
        buttons->Startup();
}

// Spawns the camera template and returns its camera, or null when no template is assigned or it
// contains no camera. The player camera's settings are copied for the Universal and BuiltIn
// renderers; with another renderer the camera keeps the template's settings.
engine::Camera* PhotoMode::LoadPhotoModeCamera()
{
    if (!m_spawnedCamera)
        return nullptr;
    engine::SceneObject* object = GetEngine().Instantiate(*m_spawnedCamera);
    engine::Camera* camera = object ? object->GetComponentInChildren<engine::Camera>() : nullptr;
    if (!camera)
        return nullptr;
    VeldraAPI::SetRuntimePlayerAndCamera(&camera->Object(), camera, false);
    if (m_renderPipeline == EnvironmentRenderer::Universal)
        VeldraAPI::CopyCameraSettingsUniversal(m_lastPlayerCamera.Get(), camera);
    else if (m_renderPipeline == EnvironmentRenderer::BuiltIn)
        VeldraAPI::CopyCameraSettings(m_lastPlayerCamera.Get(), camera);
    return camera;
}

// Stops the player's body and controller, then moves the target camera to the player camera's pose
// and switches the player's camera object off. UnFreezePlayerController reverses this from the
// body, constraints and camera remembered here.
void PhotoMode::FreezePlayerController()
{
    engine::Engine& engine = GetEngine();
    if (m_freezePlayerController)
    {
        m_lastPlayerController = m_player ? m_player.Get() : SceneLookups::Player(engine);
        engine::SceneObject* player = m_lastPlayerController.Get();
        // Leaves the whole method, so for such a player the controller stays enabled and the
        // camera swap below is skipped as well.
        if (player && NameHas(player, "FlyCam"))
            return;
        if (player)
        {
            // The body may sit on the player object itself or on one of its children; the object
            // itself is tried first.
            engine::RigidBody* body = player->GetComponent<engine::RigidBody>();
            if (!body)
                body = player->GetComponentInChildren<engine::RigidBody>();
            if (body)
            {
                m_rigidBodyController = body;
                // The old constraints are read before they are overwritten, so a body that was
                // already partly constrained gets exactly those back.
                m_lastConstrants = body->Constraints();
                body->SetConstraints(engine::RigidBodyConstraints::FreezeAll);
            }
        }
        SetEnabledIfSet(m_playerController.Get(), false);
    }
    m_lastPlayerCamera = SceneLookups::MainCamera(engine);
    engine::Camera* playerCamera = m_lastPlayerCamera.Get();
    // When photo mode flies the player's own camera there is no pose to copy, and switching that
    // camera off would lose the view.
    if (!playerCamera || playerCamera == m_targetCamera.Get())
        return;
    if (engine::Camera* target = m_targetCamera.Get())
    {
        target->Node().SetPosition(playerCamera->Node().Position());
        target->Node().SetRotation(playerCamera->Node().Rotation());
        // The fly camera holds its own angles; without this its next turn would snap back to the
        // old ones.
        if (auto* fly = target->Object().GetComponent<PhotoFlyCamera>())
            fly->SyncFromNode();
    }
    playerCamera->Object().SetActive(false);
}

void PhotoMode::UnFreezePlayerController()
{
    if (m_freezePlayerController)
    {
        // The reference is empty when no body was frozen, so the remembered constraints are
        // written only to the body they came from.
        if (engine::RigidBody* body = m_rigidBodyController.Get())
            body->SetConstraints(m_lastConstrants);
        SetEnabledIfSet(m_thirdPersonBaseController.Get(), true);
        SetEnabledIfSet(m_playerController.Get(), true);
        SetEnabledIfSet(m_carBaseController.Get(), true);
        SetEnabledIfSet(m_carAudioController.Get(), true);
    }
    // The target camera was never switched off by freezing, so it needs no switching on.
    if (engine::Camera* playerCamera = m_lastPlayerCamera.Get();
        playerCamera && playerCamera != m_targetCamera.Get())
        playerCamera->Object().SetActive(true);
}

void PhotoMode::RemovePhotoModeCamera()
{
    // Only a camera spawned by LoadPhotoModeCamera is destroyed; a borrowed one belongs to the
    // scene.
    if (engine::Camera* target = m_targetCamera.Get(); target && m_photoModeCameraInstantiated)
        GetEngine().DestroyImmediate(&target->Object());
    if (engine::Camera* playerCamera = m_lastPlayerCamera.Get())
    {
        engine::SceneObject* player = m_lastPlayerController.Get();
        // Without a remembered player, the camera's own object is passed as the player.
        VeldraAPI::SetRuntimePlayerAndCamera(player ? player : &playerCamera->Object(), playerCamera, true);
    }
}

void PhotoMode::SetupSystemMetrics()
{
    // A failure here costs only information text: it is logged, the labels are filled from
    // whatever m_metrics holds, and opening goes on.
    try
    {
        m_metrics.Gather(GetEngine());
    }
    catch (const std::exception& e)
    {
        engine::Log::Info(std::string("Problem getting system metrics : ") + e.what());
    }
    const SystemMetrics& m = m_metrics;
    ShowWrapped(m_engineVersionText, m.m_engineVersion);
    ShowWrapped(m_OSText, m.m_OS);
    ShowWrapped(m_deviceText, m.m_deviceName + ", " + m.m_platform + ", " + m.m_deviceType);
    ShowWrapped(m_systemText, m.m_deviceModel + ", " + m.m_processor + ", " + m.m_ram + " MB");
    ShowWrapped(m_gpuText, m.m_gpu + ", " + m.m_gpuSpec + ", QUAL: " + m.m_quality);
    ShowWrapped(m_gpuCapabilitiesText, m.m_gpuDevice + ", " + m.m_gpuCapabilities);
    ShowWrapped(m_screenInfoText, m.m_screenInfo);
}

// Moves the metric texts under the photo mode panel, or with `parent` false detaches them from any
// parent. UpdateUI detaches them before a rebuild because Setup clears that panel's children.
// `transform` is only tested for null.
void PhotoMode::SetMetricsParent(bool parent, engine::SceneObject* transform)
{
    engine::SceneObject* panel = m_panelTransformSettings.m_photoMode.Get();
    if (!transform || !panel)
        return;
    for (const auto* text : {&m_fpsText, &m_engineVersionText, &m_OSText, &m_deviceText, &m_systemText,
                             &m_gpuText, &m_gpuCapabilitiesText})
        if (engine::ui::Text* widget = text->Get())
            widget->Object().SetParent(parent ? panel : nullptr, false);
}

// Logs the first missing reference and returns false, so several gaps show up one at a time. The
// profile and values come first; later code dereferences m_photoModeValues without testing it. The
// photo mode, camera and terrain areas are not among the checks.
bool PhotoMode::VerifySystems()
{
    auto fail = [](const char* message)
    {
        engine::Log::Error(message);
        return false;
    };
    if (!m_photoModeProfile || !m_photoModeValues)
        return fail("Photo Mode Profile is missing, check that one has been assigned");
    const struct
    {
        bool present;
        const char* message;
    } checks[] = {
        {static_cast<bool>(m_panelTransformSettings.m_engine), "Engine Settings Area rect is missing"},
        {static_cast<bool>(m_streamingSettingsArea), "Streaming Settings Area rect is missing"},
        {static_cast<bool>(m_panelTransformSettings.m_lighting),
         "Veldra Lighting Settings Area rect is missing"},
        {static_cast<bool>(m_panelTransformSettings.m_water), "Water Settings Area rect is missing"},
        {static_cast<bool>(m_panelTransformSettings.m_postFX), "Post FX Settings Area rect is missing"},
        {static_cast<bool>(m_fpsText), "FPS UI text is missing"},
        {static_cast<bool>(m_engineVersionText), "Version UI text is missing"},
        {static_cast<bool>(m_OSText), "OS UI text is missing"},
        {static_cast<bool>(m_deviceText), "Device UI text is missing"},
        {static_cast<bool>(m_systemText), "System UI text is missing"},
        {static_cast<bool>(m_gpuText), "GPU UI text is missing"},
        {static_cast<bool>(m_gpuCapabilitiesText), "GPU Capabilities UI text is missing"},
        {static_cast<bool>(m_screenInfoText), "Screen Info UI text is missing"},
        {static_cast<bool>(PhotoModeUtils::m_runtimeUITemplate), "UI Runtime Template is missing"},
    };
    for (const auto& check : checks)
        if (!check.present)
            return fail(check.message);
    return true;
}

// Builds all panels from scratch. It runs at opening and again from UpdateUI when the weather
// object appears or goes, so it has to clear the old rows and look the weather up anew.
void PhotoMode::Setup()
{
    if (!VerifySystems())
    {
        engine::Log::Error(
            "Verifying the photo mode UI failed: something in the photo mode template is not assigned");
        return;
    }
    CurrentRuntimeUIElements.clear();
    m_weather = HalvornGlobalWeather::Instance();
    // UpdateUI compares against this flag; storing the current state here keeps it from rebuilding
    // again on the next frame.
    m_hvWeatherPresent = static_cast<bool>(m_weather);
    if (!m_screenShotter)
        m_screenShotter = engine::ObjectSearch::FindComponent<ScreenShotter>(GetEngine());
    if (ScreenShotter* shotter = m_screenShotter.Get())
        if (engine::ui::Text* text = m_screenshotText.Get())
            text->SetText("Screenshot " + engine::KeyCodeName(shotter->m_screenShotKey));
    const PhotoModePanelTransformSettings& panels = m_panelTransformSettings;
    // Panels are emptied before the builders run, otherwise a rebuild would add a second set of
    // rows. Unset areas are skipped.
    for (const auto* panel : {&panels.m_photoMode, &panels.m_camera, &panels.m_engine, &panels.m_terrain,
                              &panels.m_lighting, &panels.m_water, &panels.m_postFX})
        if (engine::SceneObject* area = panel->Get())
            PhotoModeUtils::RemoveAllChildren(area, {});
    CreatePhotoModeSettingsUI();
    CreateEngineSettingsUI();
    CreateCameraSettingsUI();
    CreateWaterSettingsUI();
    CreatePostFXSettingsUI();
    CreateTerrainSettingsUI();
    CreateLightingSettingsUI();
    CreateGrassSettingsUI();
    CreateStreamingSettingsUI();

    const UIConfiguration* config = m_veldraUI.Get();
    const SavedValuesAction action =
        ApplySavedValuesAtOpening(*m_photoModeValues, m_photoModeProfile.get(), config != nullptr,
                                  config && config->m_loadFromLastSaved, m_renderPipeline);
    // The rows were built before the saved values were applied, so they still show the earlier
    // ones and need refreshing.
    if (action == SavedValuesAction::LoadSaved)
        RefreshAllUI();
}

// Counts frames until the period has passed and shows the count itself as the rate, without
// dividing. That is right only because m_cMeasurePeriod is one second; another length would need a
// division.
void PhotoMode::CountFrame(float realTime)
{
    m_fpsAccumulator += 1.0f;
    if (realTime <= m_fpsNextPeriod)
        return;
    m_currentFps = m_fpsAccumulator;
    m_fpsAccumulator = 0.0f;
    // Counted from now rather than from the old deadline, so a long stall is not followed by a run
    // of very short periods.
    m_fpsNextPeriod = realTime + m_cMeasurePeriod;
    engine::ui::Text* text = m_fpsText.Get();
    if (!text)
        return;
    const int fps = FPS();
    // Each limit belongs to the faster band: 29 takes the 30 colour, 30 and 59 the 60 colour, 60
    // the 120 colour, and 120 the top one.
    text->SetColor(fps < 30    ? m_30FPSColor
                   : fps < 60  ? m_60FPSColor
                   : fps < 120 ? m_120FPSColor
                               : m_maxFPSColor);
    text->SetText("FPS " + std::to_string(fps));
}

void PhotoMode::ProcessUpdate()
{
    CountFrame(static_cast<float>(GetEngine().Time().realTime));
    // Frames are counted even if opening failed, but the rows are followed only once it has
    // completed.
    if (m_opened)
        UpdateUI();
}

// Brings the rows in line with the world. While m_isUpdatingValues is set, SliderChange and
// DropdownChange store and show a value but skip applying it for During::Interaction, so a value
// just read from the world is not written back to it. Each way out must clear the flag, or the
// player's own changes would stop taking effect.
void PhotoMode::UpdateUI()
{
    m_isUpdatingValues = true;
    const SceneLightingSelection* profile = SceneProfileLink::Current();
    if (!profile)
    {
        m_isUpdatingValues = false;
        return;
    }
    VeldraAPI::SavePhotoModeValues(m_photoModeValues, m_renderPipeline);
    // The start values stay those of the opening: capturing them again here would make closing
    // put back what photo mode itself changed.
    m_savedLightingProfileIndex = profile->SelectedLightingProfileIndex();
    // The toolkit's weather came or went: the lighting panel is another one.
    if (static_cast<bool>(HalvornGlobalWeather::Instance()) != m_hvWeatherPresent)
    {
        // Cleared first so that Setup runs under the same conditions as at opening.
        m_isUpdatingValues = false;
        // Must precede Setup, whose clearing of the panels would otherwise take the metric texts
        // along.
        SetMetricsParent(false, &Object());
        Setup();
        return;
    }
    FollowTimeOfDay();
    FollowWeather();
    m_isUpdatingValues = false;
}

// Calls a handler only where the scene profile differs from the stored values, so unchanged rows
// are left alone. With 13.0 stored and the profile at 13.5, SetVeldraTime receives 13.5.
void PhotoMode::FollowTimeOfDay()
{
    const VeldraSceneProfile* profile = SceneProfile();
    if (!m_hvWeatherPresent || !profile)
        return;
    const PhotoModeValues& v = *m_photoModeValues;
    if (profile->m_enableTimeOfDay != v.m_veldraTimeOfDayEnabled)
        SetVeldraTimeOfDayEnabled(profile->m_enableTimeOfDay ? 1 : 0);
    // The hour is followed only while the time of day is enabled.
    if (profile->m_enableTimeOfDay && profile->m_timeOfDayHour != v.m_veldraTime)
        SetVeldraTime(profile->m_timeOfDayHour);
}

void PhotoMode::FollowWeather()
{
    const HalvornGlobalWeather* weather = m_weather.Get();
    if (!weather)
        return;
    PhotoModeValues& v = *m_photoModeValues;
    // The weather reports whether its effects are disabled, while the values record stores
    // enabled, hence the negation.
    const bool enabled = !weather->IsWeatherFXDisabled();
    if (enabled != v.m_veldraWeatherEnabled)
        SetVeldraWeatherEnabled(enabled ? 1 : 0);
    // Rain and snow pass true for setValueOnly, unlike the one-argument overloads, which pass
    // false.
    if (weather->IsRaining() != v.m_veldraWeatherRain)
        OnSetRain(weather->IsRaining(), true);
    if (weather->IsSnowing() != v.m_veldraWeatherSnow)
        OnSetSnow(weather->IsSnowing(), true);
    if (weather->WindDirection() != v.m_veldraWindDirection)
        SetVeldraWindDirection(weather->WindDirection());
    if (weather->WindSpeed() != v.m_veldraWindSpeed)
        SetVeldraWindSpeed(weather->WindSpeed());
}

// Disabling reverts only the post processing; the captured world waits for OnDestroyed.
void PhotoMode::OnDisabled()
{
    if (const UIConfiguration* config = m_veldraUI.Get(); config && config->m_resetOnDisable && m_opened)
        RevertPostProcessing();
}

void PhotoMode::OnDestroyed()
{
    // If opening failed, m_savedPhotoModeValues was never filled from the scene, and restoring it
    // would overwrite the scene with defaults.
    if (m_opened)
        ResetBackToDefault();
    if (ScreenShotter* shotter = m_screenShotter.Get(); shotter && m_opened)
        shotter->m_mainCamera = m_shotCameraBefore;
    // Cleared only if it still points here, so a newer photo mode stays reachable.
    if (m_instance.Get() == this)
        m_instance = nullptr;
    if (LivePhotoMode::Instance() == this)
        LivePhotoMode::Register(nullptr);
    CurrentRuntimeUIElements.clear();
}

// The camera and the player are given back in every case. The captured settings are restored only
// when a configuration exists and has m_resetOnDisable on; otherwise the player's changes stay in
// the world.
void PhotoMode::ResetBackToDefault()
{
    RemovePhotoModeCamera();
    UnFreezePlayerController();
    const UIConfiguration* config = m_veldraUI.Get();
    if (!config || !config->m_resetOnDisable)
        return;
    RestoreWorld(*m_savedPhotoModeValues);
}

void PhotoMode::ClosePhotoMode()
{
    // The configuration destroys this object at the end of the frame, after the click that asked.
    if (UIConfiguration* config = UIConfiguration::Instance())
        config->ExecuteShowPhotoMode();
    else
        VeldraAPI::RemovePhotoMode(GetEngine(), false);
}

// Returns the first panel whose shown title contains the text, matching case, or null. The pointer
// refers to an element of m_panelButtons, so it must not be kept across changes to that list.
const PhotoModePanel* PhotoMode::GetPanelProfile(const std::string& searchFor) const
{
    for (const PhotoModePanel& panel : m_panelButtons)
        if (panel.m_shownTitle.find(searchFor) != std::string::npos)
            return &panel;
    return nullptr;
}

} // namespace Veldra
