#pragma once

#include "environment/HalvornGlobalWeather.h"
#include "environment/VeldraConstants.h"
#include "environment/VeldraSceneProfile.h"
#include "photomode/LivePhotoMode.h"
#include "photomode/PhotoModeColorFlow.h"
#include "photomode/PhotoModeImages.h"
#include "photomode/PhotoModePanels.h"
#include "photomode/PhotoModeUIHelper.h"
#include "photomode/PhotoModeUtils.h"
#include "photomode/PhotoModeValues.h"
#include "photomode/ScreenShotter.h"
#include "photomode/SystemMetrics.h"
#include "photomode/WaterReflectionProbes.h"
#include "photomode/WorldSettingsCapture.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/postfx/PostProcessLayer.h"
#include "ui/UIConfiguration.h"
#include "world/streaming/TerrainLoader.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Veldra
{

/// Photo mode: takes over the view with a camera of its own, freezes the player, captures the
/// scene's settings, builds seven panels of setting rows from its values and keeps them in step
/// with the world every frame. Destroying it gives the view back and, when the player asked for
/// it, puts every captured setting back. Lives on the root of the photo mode template.
class PhotoMode : public PhotoModePanelHost, public LivePhotoMode
{
public:
    using RowRef = PhotoModeUtils::RowRef;

    ~PhotoMode() override;

    static PhotoMode* Instance() { return m_instance.Get(); }
    inline static const std::string m_cFormat = "FPS {0}";
    static constexpr float m_cMeasurePeriod = 1.0f;

    std::vector<std::shared_ptr<PhotoModeProfile>> m_photoModeProfiles;
    std::vector<PhotoModeImages> m_uiImages;
    std::shared_ptr<PhotoModeValues> m_photoModeValues = std::make_shared<PhotoModeValues>();
    std::shared_ptr<PhotoModeValues> m_savedPhotoModeValues = std::make_shared<PhotoModeValues>();
    bool m_isSettingValues = false;
    bool m_isUpdatingValues = false;
    bool m_hvWeatherPresent = false;
    bool m_engineSkyboxPresent = false;
    engine::Ref<engine::Camera> m_targetCamera;
    bool m_photoModeCameraInstantiated = false;
    engine::Ref<ScreenShotter> m_screenShotter;
    EnvironmentRenderer m_renderPipeline = EnvironmentRenderer::BuiltIn;
    int m_savedLightingProfileIndex = -1;
    engine::Ref<engine::Light> m_mainSunLight;
    engine::Ref<engine::Terrain> m_activeTerrain;
    engine::Ref<UIConfiguration> m_veldraUI;
    engine::Ref<engine::SceneObject> m_reticule;
    engine::Ref<engine::SceneObject> m_ruleOfThirds;
    engine::Ref<engine::SceneObject> m_optionsPanel;
    engine::Color m_30FPSColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color m_60FPSColor{1.0f, 0.92f, 0.016f, 1.0f};
    engine::Color m_120FPSColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color m_maxFPSColor = engine::Color::White();
    float m_currentFps = 0.0f;
    float m_fpsAccumulator = 0.0f;
    float m_fpsNextPeriod = 0.0f;
    engine::Ref<engine::ui::Text> m_fpsText;
    engine::Ref<engine::ui::Text> m_engineVersionText;
    engine::Ref<engine::ui::Text> m_OSText;
    engine::Ref<engine::ui::Text> m_deviceText;
    engine::Ref<engine::ui::Text> m_systemText;
    engine::Ref<engine::ui::Text> m_gpuText;
    engine::Ref<engine::ui::Text> m_gpuCapabilitiesText;
    engine::Ref<engine::ui::Text> m_screenInfoText;
    engine::Ref<engine::ui::Text> m_screenshotText;
    SystemMetrics m_metrics;
    engine::Ref<engine::SceneObject> m_streamingSettingsArea;
    engine::Ref<TerrainLoader> m_terrainLoader;
    engine::Ref<HalvornGlobalWeather> m_weather;
    engine::Ref<engine::PostProcessLayer> m_postProcessingLayer;
    bool m_freezePlayerController = true;
    /// The player object when the scene names it (the game's truck); else the player lookup's.
    engine::Ref<engine::SceneObject> m_player;
    std::shared_ptr<const engine::Template> m_spawnedCamera;
    engine::Ref<engine::RigidBody> m_rigidBodyController;
    engine::RigidBodyConstraints m_lastConstrants = engine::RigidBodyConstraints::None;
    engine::Ref<engine::Component> m_playerController;
    engine::Ref<engine::Component> m_thirdPersonBaseController;
    engine::Ref<engine::Component> m_carBaseController;
    engine::Ref<engine::Component> m_carAudioController;
    engine::Ref<engine::SceneObject> m_lastPlayerController;
    engine::Ref<engine::Camera> m_lastPlayerCamera;
    engine::Ref<PhotoModeColorFlow> m_colorFlow;

    // Headers.
    RowRef m_photoModeHeader, m_engineSettingsGeneralHeader, m_engineSettingsShadowHeader,
        m_engineSettingsVSyncHeader, m_cameraSettingsGeneralHeader, m_streamingHeader, m_veldraWindHeader,
        m_lightingWeatherHeader, m_lightingGeneralHeader, m_lightingFogHeader, m_lightingSkyboxHeader,
        m_lightingSunHeader, m_lightingAmbientHeader, m_veldraWaterheader, m_veldraUnderwaterheader,
        m_veldraPostFXExposureHeader, m_veldraPostFXDOFHeader, m_terrainHeader, m_grassSettingsHeader;
    // Panel 1, photo mode.
    RowRef m_screenshotResolution, m_screenshotImageFormat, m_showReticule, m_showRuleOfThirds,
        m_loadSavedSettings, m_resetPhotoModeOnDisable;
    // Panel 2, engine quality.
    RowRef m_engineVolume, m_engineLODBias, m_engineShadowDistance, m_engineShadowCascades,
        m_engineShadownResolution, m_engineVSync, m_engineTargetFPS;
    // Panel 3, camera.
    RowRef m_engineAA, m_cullingDistance, m_fieldOfView, m_cameraRoll;
    // Panel 4, water.
    RowRef m_veldraWaterReflectionsEnabled, m_veldraWaterReflectionResolution,
        m_veldraWaterReflectionDistance, m_veldraWaterReflectionLODBias;
    // Panel 5, image effects.
    RowRef m_veldraPostFXExposure, m_veldraPostFXDOFEnabled, m_veldraPostFXDOFAutoFocus,
        m_veldraPostFXDOFKernelSizeBuiltIn, m_veldraPostFXDOFFocusDistance, m_veldraPostFXDOFAperture,
        m_veldraPostFXDOFFocalLength;
    // Panel 6, terrain and streaming.
    RowRef m_terrainDrawInstanced, m_terrainDetailDensity, m_terrainDetailDistance, m_terrainHeightResolution,
        m_terrainTextureDistance, m_veldraLoadRange, m_veldraImpostorRange;
    // Panel 7, lighting.
    RowRef m_veldraTime, m_veldraSunAngle, m_veldraTimeOfDayEnabled, m_veldraTimeScale, m_veldraFogColor,
        m_veldraAdditionalLinearFog, m_veldraAdditionalExponentialFog, m_veldraAmbientIntensity,
        m_veldraSunOverride, m_veldraSunPitch, m_veldraSunIntensity, m_veldraSunColor, m_veldraSunKelvin,
        m_veldraFogOverride, m_veldraFogMode, m_veldraFogStart, m_veldraFogEnd, m_veldraFogDensity,
        m_veldraSkyboxOverride, m_veldraSkyboxRotation, m_veldraSkyboxExposure, m_veldraSkyboxTint,
        m_veldraWindSettingsOverride, m_veldraWindDirection, m_veldraWindSpeed, m_veldraWeatherEnabled,
        m_veldraWeatherToggleRain, m_veldraWeatherToggleSnow;

    /// The last measured frame rate.
    int FPS() const { return static_cast<int>(m_currentFps); }

    // Lifecycle.
    void Instantiate();
    void Setup();
    bool VerifySystems();
    void FreezePlayerController();
    void UnFreezePlayerController();
    engine::Camera* LoadPhotoModeCamera();
    void RemovePhotoModeCamera();
    void SaveStartValues();
    void SetupSystemMetrics();
    void SetMetricsParent(bool parent, engine::SceneObject* transform);
    void ProcessUpdate();
    void UpdateUI();
    void ResetBackToDefault();
    void RevertPostProcessing();
    /// Bound to the close button: closes photo mode once the click has been handled.
    void ClosePhotoMode();
    const PhotoModePanel* GetPanelProfile(const std::string& searchFor) const;
    /// Counts one frame; past the measuring period shows the count in the frame-rate text.
    void CountFrame(float realTime);

    // Builders, in the order Setup runs them.
    void CreatePhotoModeSettingsUI();
    void CreateEngineSettingsUI();
    void CreateCameraSettingsUI();
    void CreateWaterSettingsUI();
    void CreatePostFXSettingsUI();
    void CreateTerrainSettingsUI();
    void CreateLightingSettingsUI();
    void CreateWeatherSettingsUI();
    void CreateGrassSettingsUI();
    void CreateStreamingSettingsUI();
    void RefreshAllUI();
    void SetAllInputFieldsToTrue();

    // Panel 1.
    void SetEngineScreenshotResolution(int value);
    void SetEngineScreenshotImageFormat(int value);
    void SetPhotoModeShowReticule(int value);
    void SetPhotoModeShowRuleOfThirds(int value);
    void SetPhotoModeLoadSettings(int value);
    void SetPhotoModeRevertOnDisabledSettings(int value);
    // Panel 2.
    void SetEngineVolume(float value);
    void SetEngineLODBias(float value);
    void SetEngineShadowDistance(float value);
    void SetEngineShadowCascades(int value);
    void SetEngineShadowResolution(int value);
    void SetEngineVSync(int value);
    void SetEngineTargetFPS(float value);
    // Panel 3.
    void SetEngineAA(int value);
    void SetEngineCullingDistance(float value);
    void SetEngineFieldOfView(float value);
    void SetEngineCameraRoll(float value);
    // Panel 4.
    void SetVeldraWaterReflectionEnabled(int value);
    void SetVeldraWaterReflectionResolution(int value);
    void SetVeldraWaterReflectionDistance(float value);
    void SetVeldraWaterReflectionLODBias(float value);
    // Panel 5.
    void SetAutoExposure(float value);
    void SetDOFEnabled(int value);
    void SetDOFAutoFocusEnabled(int value);
    void SetDOFKernelSize(int value);
    void SetDOFFocusDistance(float value);
    void SetDOFAperture(float value);
    void SetDOFFocalLength(float value);
    void SyncAutoFocus();
    // Panel 6.
    void SetTerrainDrawInstanced(int value);
    void SetTerrainDetailDensity(float value);
    void SetTerrainDetailDistance(float value);
    void SetTerrainHeightResolution(float value);
    void SetTerrainTextureDistance(float value);
    void SetVeldraLoadRange(float value);
    void SetVeldraImpostorRange(float value);
    // Panel 7.
    void SetVeldraTime(float value);
    void SetVeldraSunAngle(float value);
    void SetVeldraTimeOfDayEnabled(int value);
    void SetVeldraTimeScale(float value);
    void SetAdditionalLinearFog(float value);
    void SetAdditionalExponentialFog(float value);
    void SetAmbientIntensity(float value);
    void SetVeldraSunOverride(int value);
    void SetVeldraSunPitch(float value);
    void SetVeldraSunIntensity(float value);
    void SetVeldraFogOverride(int value);
    void SetVeldraFogMode(int value);
    void SetVeldraFogStart(float value);
    void SetVeldraFogEnd(float value);
    void SetVeldraFogDensity(float value);
    void SetVeldraSkyboxOverride(int value);
    void SetVeldraSkyboxRotation(float value);
    void SetVeldraSkyboxExposure(float value);
    void SetWindOverride(int value);
    void SetVeldraWindDirection(float value);
    void SetVeldraWindSpeed(float value);
    void SetVeldraWeatherEnabled(int value);
    void OnToggleRainClicked();
    void OnToggleSnowClicked();
    void OnSetRain(bool on) { OnSetRain(on, false); }
    void OnSetRain(bool on, bool setValueOnly);
    void OnSetSnow(bool on) { OnSetSnow(on, false); }
    void OnSetSnow(bool on, bool setValueOnly);
    void UpdateFogSettings();
    void SetFogColor() { UpdateFogSettings(); }
    void UpdateSunColor();
    void UpdateSkyboxTint();
    void OpenColorPickerFog();
    void OpenColorPickerSunColor();
    void OpenColorPickerSkyboxTint();

    /// The label of the sun rotation row for a heading in degrees ("Sun Rotation (NE)").
    static std::string SunRotationLabel(float degrees);
    /// The label of the wind direction row for a direction 0..1 ("Wind Direction (S)").
    static std::string WindDirectionLabel(float direction);

protected:
    void OnFirstActive() override { Instantiate(); }
    void OnFrame() override { ProcessUpdate(); }
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    /// Steps 1 and 2 of every handler: false while a value is being written back or before the
    /// row exists.
    bool Accepts(const RowRef& row) const { return !m_isSettingValues && row; }
    /// Step 4: writes the value into the row without echoing back into its handler.
    void WriteSlider(const RowRef& row, float value);
    void WriteDropdown(const RowRef& row, int value);

    /// Whether a handler's change reaches the world while the per-frame synchronisation runs.
    enum class During
    {
        Interaction,   ///< only when the player changed it: the synchronisation only shows it
        Synchronising, ///< also while synchronising (terrain, water, LOD bias, ...)
    };
    /// The protocol of a slider row's handler: return unless the row accepts, store, apply, write
    /// the value back into the row. False when the row did not accept the change.
    template <class Apply>
    bool SliderChange(const RowRef& row, float& field, float value, Apply&& apply,
                      During during = During::Interaction)
    {
        if (!Accepts(row))
            return false;
        field = value;
        if (during == During::Synchronising || !m_isUpdatingValues)
            apply();
        WriteSlider(row, value);
        return true;
    }
    /// The same for a dropdown row; a bool field takes option 1 as true.
    template <class Field, class Apply>
    bool DropdownChange(const RowRef& row, Field& field, int value, Apply&& apply,
                        During during = During::Interaction)
    {
        if (!Accepts(row))
            return false;
        if constexpr (std::is_same_v<Field, bool>)
            field = value != 0;
        else
            field = static_cast<Field>(value);
        if (during == During::Synchronising || !m_isUpdatingValues)
            apply();
        WriteDropdown(row, value);
        return true;
    }
    /// A row's text handler: the typed number, clamped to `bounds`, goes to `handler`.
    TextAction TypedInto(const RowRef& row, void (PhotoMode::*handler)(float), engine::Vector2 bounds);
    /// Builds a slider row whose float and text handlers are `handler`, typed text clamped to `bounds`.
    void Slider(RowRef& row, engine::SceneObject* parent, const std::string& name, float value,
                engine::Vector2 bounds, void (PhotoMode::*handler)(float),
                engine::Vector2 textBounds = {1, 0});
    void IntSlider(RowRef& row, engine::SceneObject* parent, const std::string& name, int value,
                   IntRange bounds, void (PhotoMode::*handler)(float));
    void Dropdown(RowRef& row, engine::SceneObject* parent, const std::string& name, int value,
                  void (PhotoMode::*handler)(int), const std::vector<std::string>& options);
    void Toggle(RowRef& row, engine::SceneObject* parent, const std::string& name, bool value,
                void (PhotoMode::*handler)(int));
    void Header(RowRef& row, engine::SceneObject* parent, const std::string& text);
    void ApplyTargetFrameRate();
    void ApplySunSettings(const PhotoModeValues& values);
    void ApplySkybox(const PhotoModeValues& values);
    void ApplyWind(const PhotoModeValues& values);
    void ShowFogRows();
    void TakePickedColor(void (PhotoMode::*apply)());
    void ShowDepthOfFieldRows();
    void ApplyDepthOfField();
    void ApplyTerrainDetails();
    void ApplyTerrainPixelErrorAndBaseMap();
    void ApplyStartValues();
    engine::SceneObject* Area(const engine::Ref<engine::SceneObject>& area) const { return area.Get(); }

    inline static engine::Ref<PhotoMode> m_instance;
    /// The toolkit's scene profile (of its global object), or null.
    static VeldraSceneProfile* SceneProfile();
    void CaptureWorld(PhotoModeValues& into);
    /// What opening found of the toolkit's weather and scene profile beyond the values record,
    /// so that closing puts all of it back.
    struct EnvironmentAtOpening
    {
        std::optional<HalvornGlobalWeather::State> weather;
        float reflectionDistance = 1000.0f;
        int reflectionResolution = 128;
    };
    EnvironmentAtOpening m_environmentAtOpening;
    /// The reflection probes' own sizes and distances at opening.
    WaterReflectionProbes m_probesAtOpening;
    /// Gives the reflection probes the scene profile's picture size and/or distance.
    void ApplyWaterToProbes(bool resolution, bool distance);
    void BuildWindRows(engine::SceneObject* area);
    /// The synchronisation: the rows follow the scene's clock and the weather.
    void FollowTimeOfDay();
    void FollowWeather();
    void BuildTimeOfDayRows(engine::SceneObject* area);
    void BuildEngineSkyRows(engine::SceneObject* area);
    void RestoreWorld(const PhotoModeValues& from);
    void RestoreWeather();
    PhotoModeUtils::RowRef* RowsOf(int panel);

    /// The sun's own turn at opening: closing puts it back exactly, not rebuilt from its angles.
    std::optional<engine::Quaternion> m_sunTurnAtOpening;
    /// The camera the screenshots came from before photo mode lent them its own.
    engine::Ref<engine::Camera> m_shotCameraBefore;
    bool m_opened = false;
};

} // namespace Veldra
