#pragma once

#include "environment/VeldraConstants.h"
#include "photomode/PhotoModeValues.h"
#include "platform/engine/KeyCode.h"

#include <memory>

namespace engine
{
class Camera;
class Engine;
class Light;
class PostProcessLayer;
class SceneObject;
class Template;
struct DepthOfFieldSettings;
} // namespace engine

namespace Veldra
{

/// The toolkit's static operations on photo mode's profile and settings.
class VeldraAPI
{
public:
    VeldraAPI() = delete;

    /// Saves `values` into the live photo mode's profile, marked as saved under
    /// `currentRenderPipeline`; nothing without values, live photo mode or profile.
    static void SavePhotoModeValues(const std::shared_ptr<PhotoModeValues>& values,
                                    EnvironmentRenderer currentRenderPipeline);
    /// The live photo mode's saved values, or null.
    static std::shared_ptr<PhotoModeValues> LoadPhotoModeValues();
    /// The photo mode switches and key of the live UI configuration; true, true, true, true and F11
    /// without one.
    static void GetPhotoModeSettings(bool& loadSavedSettings, bool& revertOnDisabled, bool& showreticule,
                                     bool& showRuleOfThirds, engine::KeyCode& showPhotoMode);
    /// Writes the switches and key into the live UI configuration, when there is one.
    static void SetPhotoModeSettings(bool loadSavedSettings, bool revertOnDisabled, bool showreticule,
                                     bool showRuleOfThirds, engine::KeyCode showPhotoMode);

    // ---- Opening and closing photo mode ----
    /// Creates photo mode from `tmpl` (null without one) and shows the cursor when the UI
    /// configuration hides it in play (or there is none).
    static engine::SceneObject* InstantiatePhotoMode(engine::Engine& engine, const engine::Template* tmpl,
                                                     bool setCursorActive);
    /// Closes the live photo mode (its object goes at the end of the frame, after the handler that
    /// asked), then the same cursor rule.
    static void RemovePhotoMode(engine::Engine& engine, bool setCursorActive);
    /// True: the cursor free and shown. False: locked and hidden, unless photo mode is open.
    static bool SetCursorState(engine::Engine& engine, bool enabled);
    static void SetShowOrHidePhotoModeReticule(bool value);
    static void SetShowOrHidePhotoModeRuleOfThirds(bool value);
    /// Field of view, far clip, multi-sampling and high-dynamic-range flags and, when the source has
    /// image effects, the anti-aliasing and tone mapping of its layer onto `dest` (a layer added
    /// when missing).
    static void CopyCameraSettings(const engine::Camera* source, engine::Camera* dest);
    static void CopyCameraSettingsUniversal(const engine::Camera* source, engine::Camera* dest);
    /// The toolkit's runtime set-up of the object the world is seen from (its terrain loader).
    static void SetRuntimePlayerAndCamera(engine::SceneObject* player, engine::Camera* camera,
                                          bool closePhotoMode);

    // ---- The world's settings photo mode edits; each does nothing without its target ----
    /// The sun's local rotation (pitch, rotation, 0).
    static void SetSunRotation(float pitch, float rotation, engine::Light* sun);
    static void GetSunRotation(float& pitch, float& rotation, const engine::Light* sun);
    static void SetEngineSunSettings(float intensity, engine::Color color, float kelvin, engine::Light* sun);
    static void GetEngineSunSettings(float& intensity, engine::Color& color, float& kelvin,
                                     const engine::Light* sun);
    /// Exposure, rotation and tint of the render settings' sky material when it is a cube-map sky.
    static void SetEngineHDRISkybox(engine::Engine& engine, float exposure, float rotation,
                                    engine::Color tint);
    static bool GetEngineHDRISkybox(engine::Engine& engine, float& exposure, float& rotation,
                                    engine::Color& tint);
    static void SetAmbientIntensity(engine::Engine& engine, float value);
    static float GetAmbientIntensity(engine::Engine& engine);
    static void SetFogSettings(engine::Engine& engine, engine::FogMode mode, engine::Color color,
                               float density, float start, float end);
    static void GetFogSettings(engine::Engine& engine, engine::FogMode& mode, engine::Color& color,
                               float& density, float& start, float& end);
    /// The depth of field of the built-in pipeline's layer from the values (active, focus distance,
    /// aperture, focal length, kernel size).
    static void SetDepthOfFieldSettings(engine::PostProcessLayer* layer, const PhotoModeValues& values);
    static const engine::DepthOfFieldSettings* GetDepthOfFieldSettings(const engine::PostProcessLayer* layer);
    /// Auto focus is an AutoDepthOfField on the main camera: added when enabled, removed at once when not.
    static void SetAutoFocusDepthOfField(engine::Engine& engine, bool enabled);
    static bool GetAutoFocusDepthOfField(engine::Engine& engine);
    static void SetPostFXExposure(engine::PostProcessLayer* layer, float value);
    static bool GetPostFXExposure(const engine::PostProcessLayer* layer, float& value);
    /// The camera's (default: the main camera's) roll in degrees; setting also turns its free camera.
    static float GetCameraRoll(engine::Engine& engine, const engine::Camera* camera = nullptr);
    static void SetCameraRoll(engine::Engine& engine, float value, engine::Camera* camera = nullptr);
    /// The scene culling profile's additional culling distance; false without one.
    static bool GetCullingSettings(float& distance);
    /// The culling profile's additional distance (when there is one) and the camera's (default: the
    /// main camera's) far clip distance, kept 0.1 beyond its near one.
    static void SetCullingSettings(engine::Engine& engine, float distance, float farClip,
                                   engine::Camera* camera = nullptr);

    // ---- The toolkit's weather, wind, time of day and water (scene profile) ----
    /// 0.35 and 0 first; then the weather's speed and direction. False without a wind source.
    static bool GetVeldraWindSettings(float& windSpeed, float& windDirection);
    static void SetVeldraWindSettings(float windSpeed, float windDirection);
    /// Switches the weather on or off (off also stops rain and snow).
    static void SetWeatherEnabled(bool enabled);
    static void SetAdditionalFogLinear(float value);
    static void SetAdditionalFogExponential(float value);
    static void SetAdditionalFogColor(engine::Color color);
    /// Height of the sun at `hour` of the scene's clock, degrees: on the horizon at 6 and 18,
    /// overhead at noon, below the horizon at night.
    static float SunPitchAtHour(float hour);
    /// Turns `sun` to heading `value` at the height of the scene's hour; false (nothing done) when
    /// the time of day is off or there is no scene profile.
    static bool SetTimeOfDaySunRotation(float value, engine::Light* sun);
    /// The scene profile's time of day: enabled and the hour 0..24. While enabled, `sun` (when
    /// given) rises to the hour's height, heading `sunRotation`.
    static void SetTimeOfDaySettings(bool enabled, float hour, float sunRotation = 0.0f,
                                     engine::Light* sun = nullptr);
    static void SetWaterReflections(bool enabled);
    /// The scene profile's reflection distance: `base` + `extra`, at least 0.01.
    static void SetWaterReflectionExtraDistance(float base, float extra);
    /// Quality index 0..5 <-> reflection picture 128 .. 4096 pixels; other indices change nothing.
    static void SetWaterResolutionQuality(int index);
    /// The index of the scene profile's reflection size; 0 for 128 or a size outside 256..4096,
    /// and 0 on the high-definition pipeline.
    static int GetWaterResolutionQuality();
    /// The same values on every active terrain.
    static void SetTerrainDrawInstanced(engine::Engine& engine, bool on);
    static void SetTerrainDetails(engine::Engine& engine, float density, float distance);
    static void SetTerrainPixelErrorAndBaseMapTexture(engine::Engine& engine, float pixelError,
                                                      float basemapDistance);
    /// Reflection texture size of a quality index 0..5 (128 .. 4096), 0 for any other index.
    static int WaterReflectionSize(int index);
};

} // namespace Veldra
