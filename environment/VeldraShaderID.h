#pragma once

#include "platform/engine/ShaderProperty.h"

#include <array>
#include <string_view>

namespace Veldra
{

/// Shader names, shader keywords and shader property ids of the toolkit's sky, weather and water
/// shaders. The ids are asked of the engine's shader property registry once, the first time
/// `Ids()` is called, and never change afterwards.
class VeldraShaderID
{
public:
    VeldraShaderID() = delete;

    // ---- Shader names and keywords ----

    /// Shader of the high cloud layer.
    static constexpr std::string_view m_cloudShaderName = "HVS/VFX/HV_SkydomeCloudsHight";
    /// The toolkit's procedural sky box shader.
    static constexpr std::string_view m_hvSkySkyboxShader = "HVS/Skybox/HV_Procedural";
    /// Name of the water's grab pass.
    static constexpr std::string_view m_waterGrabPass = "GrabPass";
    /// Name of the water refraction command buffer.
    static constexpr std::string_view cbufName = "Echo_Refaction";
    /// Name of the camera's opaque colour texture.
    static constexpr std::string_view m_cameraOpaqueTexture = "_CameraOpaqueTexture";
    /// Shader keyword that switches water refraction on.
    static constexpr std::string_view m_refractionOn = "_HV_MC_REFRACTION_ON";
    /// Shader keyword that switches water refraction off.
    static constexpr std::string_view m_refractionOff = "_HV_MC_REFRACTION_OFF";
    /// Procedural sky box shader looked for on the scene's sky box material.
    static constexpr std::string_view m_engineSkyboxShader = "HVS/Skybox/HV_Procedural";
    /// Cube-map (HDRI) sky box shader of the toolkit.
    static constexpr std::string_view m_engineSkyboxShaderHDRI = "HVS/Skybox/HV_HDRI";
    /// The engine's own cube-map sky box shader.
    static constexpr std::string_view m_engineSkyboxShaderHDRIDefault = "Sky/Cube Map";
    /// Keyword of the high-quality sun disk.
    static constexpr std::string_view m_engineSunQualityKeyword = "_SUNDISK_HIGH_QUALITY";
    /// Part of a sky shader's name that marks a space sky.
    static constexpr std::string_view m_checkNameSpace = "Space";
    /// Part of a cloud shader's name that marks the high cloud layer.
    static constexpr std::string_view m_checkCloudHeight = "CloudsHight";
    /// Water shader of the built-in pipeline.
    static constexpr std::string_view BuiltInWaterShader = "HVS/HV_Water";
    /// Water shader of the scriptable pipelines.
    static constexpr std::string_view HDWaterShader = "Shader Graphs/HV_Water_RP";
    /// File name of the scriptable pipelines' water shader.
    static constexpr std::string_view HDWaterShaderFile = "HV_Water_RP";

    /// The shader property ids; each member is initialised from its property name, in this order.
    struct ShaderIds
    {
        // Sky dome and clouds.
        int m_cloudFade = engine::ShaderProperty::IdOf("HV_Clouds_Fade");
        int m_cloudBrightness = engine::ShaderProperty::IdOf("HV_Cloud_Brightness");
        int m_skyAmbientColor = engine::ShaderProperty::IdOf("HV_AmbientColor");
        int m_sunDirection = engine::ShaderProperty::IdOf("HV_SunDirection");
        int m_sunColor = engine::ShaderProperty::IdOf("HV_SunColor");
        int m_skyDomeBrightness = engine::ShaderProperty::IdOf("HV_SkyDome_Brightness");
        int m_sunDirectionCloudsHA = engine::ShaderProperty::IdOf("HV_SunDirection_Clouds_HA");
        int m_sunDirectionSky = engine::ShaderProperty::IdOf("HV_SunDirection_Sky");
        int m_cloudOpacity = engine::ShaderProperty::IdOf("HV_Clouds_Opacity");
        int m_skyDomeFogColor = engine::ShaderProperty::IdOf("HV_SkyDome_Fog_Color");
        int m_skyDomeSunColor = engine::ShaderProperty::IdOf("HV_SkyDome_Sun_Color");
        int m_skyDomeFinalCloudsColor = engine::ShaderProperty::IdOf("HV_SkyDome_FinalClouds_Color");
        int m_skyDomeFinalSkyColor = engine::ShaderProperty::IdOf("HV_SkyDome_FinalSky_Color");
        int m_cloudHeightDensity = engine::ShaderProperty::IdOf("HV_Clouds_Hight_Density");
        int m_cloudHeightThickness = engine::ShaderProperty::IdOf("HV_Clouds_Hight_Thickness");
        int m_cloudSpeedHA = engine::ShaderProperty::IdOf("HV_Clouds_Speed_HA");

        // Sky fog.
        int m_fogHeight = engine::ShaderProperty::IdOf("_FogHeight");
        int m_fogGradient = engine::ShaderProperty::IdOf("_FogGradient");

        // Weather particles.
        int m_rainIntensity = engine::ShaderProperty::IdOf("_HV_VFX_Weather_Intensity");
        int m_mainColor = engine::ShaderProperty::IdOf("_MainColor");
        int m_color = engine::ShaderProperty::IdOf("_Color");

        // Water surface.
        int m_waterDepthRamp = engine::ShaderProperty::IdOf("_WaterDepthRamp");
        int m_smoothness = engine::ShaderProperty::IdOf("_Smoothness");
        int m_foamTex = engine::ShaderProperty::IdOf("_FoamTex");
        int m_foamTexTile = engine::ShaderProperty::IdOf("_FoamTexTile");
        int m_foamRampAlpha = engine::ShaderProperty::IdOf("_FoamRampAlpha");
        int m_foamDepth = engine::ShaderProperty::IdOf("_FoamDepth");
        int m_transparentDepth = engine::ShaderProperty::IdOf("_TransparentDepth");
        int m_reflectionDistortion = engine::ShaderProperty::IdOf("_ReflectionDistortion");
        int m_reflectionStrength = engine::ShaderProperty::IdOf("_ReflectionStrength");
        int m_waveShoreMove = engine::ShaderProperty::IdOf("_WaveShoreMove");
        int m_metallic = engine::ShaderProperty::IdOf("_Metallic");
        int m_underWaterColor = engine::ShaderProperty::IdOf("_UnderWaterColor");
        int m_invViewProjection = engine::ShaderProperty::IdOf("_InvViewProjection");
        int m_cameraRoll = engine::ShaderProperty::IdOf("_CameraRoll");
        int m_normalLayer0 = engine::ShaderProperty::IdOf("_NormalLayer0");
        int m_normalLayer1 = engine::ShaderProperty::IdOf("_NormalLayer1");
        int m_normalLayer2 = engine::ShaderProperty::IdOf("_NormalLayer2");
        int m_normalLayer0Scale = engine::ShaderProperty::IdOf("_NormalLayer0Scale");
        int m_normalLayer1Scale = engine::ShaderProperty::IdOf("_NormalLayer1Scale");
        int m_normalLayer2Scale = engine::ShaderProperty::IdOf("_NormalLayer2Scale");
        int m_normalSpeed = engine::ShaderProperty::IdOf("_NormalSpeed");
        int m_normalFadeStart = engine::ShaderProperty::IdOf("_NormalFadeStart");
        int m_normalFadeDistance = engine::ShaderProperty::IdOf("_NormalFadeDistance");
        int m_normalTile = engine::ShaderProperty::IdOf("_NormalTile");
        int m_waveShoreClamp = engine::ShaderProperty::IdOf("_WaveShoreClamp");
        int m_waveLength = engine::ShaderProperty::IdOf("_WaveLength");
        int m_waveSteepness = engine::ShaderProperty::IdOf("_WaveSteepness");
        int m_waveSpeed = engine::ShaderProperty::IdOf("_WaveSpeed");
        int m_waveDirection = engine::ShaderProperty::IdOf("_WaveDirection");
        int m_edgeWaterColor = engine::ShaderProperty::IdOf("_EdgeWaterColor");
        int m_edgeWaterDist = engine::ShaderProperty::IdOf("_EdgeWaterDist");
        int grabID = engine::ShaderProperty::IdOf("_EchoTemp");
        int m_foamBubbles = engine::ShaderProperty::IdOf("_FoamBubbles");
        int m_foamBubblesScale = engine::ShaderProperty::IdOf("_FoamBubblesScale");
        int m_foamBubblesTile = engine::ShaderProperty::IdOf("_FoamBubblesTile");
        int m_foamStrength = engine::ShaderProperty::IdOf("_FoamStrength");
        int m_foamBubblesStrength = engine::ShaderProperty::IdOf("_FoamBubblesStrength");
        int m_foamEdge = engine::ShaderProperty::IdOf("_FoamEdge");
        int m_foamMoveSpeed = engine::ShaderProperty::IdOf("_FoamMoveSpeed");
        int m_srcBlend = engine::ShaderProperty::IdOf("_HV_SrcBlend");
        int m_dstBlend = engine::ShaderProperty::IdOf("_HV_DstBlend");
        int m_zTestTransparent = engine::ShaderProperty::IdOf("_ZTestTransparent");

        // Global lighting for the water. The wind shares the water's wave direction property.
        int m_mainLightDirection = engine::ShaderProperty::IdOf("_HV_MainLightDir");
        int m_mainLightColor = engine::ShaderProperty::IdOf("_HV_MainLightColor");
        int m_mainLightIntensity = engine::ShaderProperty::IdOf("_HV_MainLightIntensity");
        int m_mainLightSpecular = engine::ShaderProperty::IdOf("_HV_MainLightSpecular");
        int m_globalWind = engine::ShaderProperty::IdOf("_WaveDirection");
        int m_reflectionTex = engine::ShaderProperty::IdOf("_ReflectionTex");
        int m_ambientColor = engine::ShaderProperty::IdOf("_AmbientColor");

        // Sky box.
        int m_skyboxGroundColor = engine::ShaderProperty::IdOf("_GroundColor");
        int m_skyboxAtmosphereThickness = engine::ShaderProperty::IdOf("_AtmosphereThickness");
        int m_skyboxSunDisk = engine::ShaderProperty::IdOf("_SunDisk");
        int m_skyboxSunSize = engine::ShaderProperty::IdOf("_SunSize");
        int m_skyboxSunSizeConvergence = engine::ShaderProperty::IdOf("_SunSizeConvergence");
        int m_skyboxSkyTint = engine::ShaderProperty::IdOf("_SkyTint");
        int m_skyboxTint = engine::ShaderProperty::IdOf("_Tint");
        int m_skyboxTex = engine::ShaderProperty::IdOf("_Tex");
        int m_skyboxExposure = engine::ShaderProperty::IdOf("_Exposure");
        int m_skyboxRotation = engine::ShaderProperty::IdOf("_Rotation");
    };

    /// Number of id members of `ShaderIds`.
    static constexpr int kShaderIdCount = 80;

    /// The ids, obtained from the engine on the first call (any thread) and fixed for the process.
    static const ShaderIds& Ids();

    /// Every id of `Ids()` in member order, for code that handles all of them alike.
    static std::array<int, kShaderIdCount> AllIds();
};

} // namespace Veldra
