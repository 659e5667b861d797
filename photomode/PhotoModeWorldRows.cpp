// Panels 4 to 6: water, image effects, terrain with its streaming rows.

#include "photomode/PhotoMode.h"
#include "photomode/VeldraAPI.h"
#include "photomode/WaterReflectionProbes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/postfx/PostProcessLayer.h"
#include "world/streaming/TerrainLoader.h"
#include "world/streaming/TerrainLoaderManager.h"

#include <algorithm>

namespace Veldra
{

namespace
{
// The range is half a side, so the box becomes twice as wide on x and z while its height stays:
// 500 gives 1000 by 1000. Both streaming sliders end here.
void ResizeHorizontally(BoundsDouble& box, float range)
{
    const double size = 2.0 * range;
    box.size({size, box.size().y, size});
}
} // namespace

// ---- Panel 4: water ----

void PhotoMode::CreateWaterSettingsUI()
{
    engine::SceneObject* area = m_panelTransformSettings.m_water.Get();
    if (!area)
        return;
    PhotoModeValues& v = *m_photoModeValues;
    const bool hd = m_renderPipeline == EnvironmentRenderer::HighDefinition;
    if (const VeldraSceneProfile* profile = SceneProfile())
    {
        // With a scene profile the rows open on the scene's own state. The extra distance restarts
        // at 0 because it counts on top of the distance held in m_environmentAtOpening. Without a
        // profile the stored values are shown as they are.
        v.m_veldraWaterReflectionEnabled = profile->m_waterReflections.m_enableReflections;
        v.m_veldraWaterReflectionDistance = 0.0f;
        v.m_veldraWaterReflectionResolution = VeldraAPI::GetWaterResolutionQuality();
    }
    Header(m_veldraWaterheader, area, "Ocean Settings");
    Toggle(m_veldraWaterReflectionsEnabled, area, "Reflections Enabled", v.m_veldraWaterReflectionEnabled,
           &PhotoMode::SetVeldraWaterReflectionEnabled);
    Dropdown(m_veldraWaterReflectionResolution, area, "Reflection Resolution",
             v.m_veldraWaterReflectionResolution, &PhotoMode::SetVeldraWaterReflectionResolution,
             PhotoModeValues::GetWaterReflectionQualityOptions());
    // Only one of the two sliders is built, depending on the pipeline, so the other row may be
    // null. SetVeldraWaterReflectionEnabled checks for that before it touches either.
    if (!hd)
        Slider(m_veldraWaterReflectionDistance, area, "Extra Reflection Distance",
               v.m_veldraWaterReflectionDistance, m_minMaxValues.m_veldraWaterReflectionDistance,
               &PhotoMode::SetVeldraWaterReflectionDistance);
    else
        Slider(m_veldraWaterReflectionLODBias, area, "Reflection LOD Bias", v.m_veldraReflectionsLODBias,
               {0.001f, 10.0f}, &PhotoMode::SetVeldraWaterReflectionLODBias, {0.0f, 10.0f});
    // Has to come last: it shows or hides rows, which must exist by then. It is the toggle's own
    // handler, so opening the panel and using the toggle take the same path.
    SetVeldraWaterReflectionEnabled(v.m_veldraWaterReflectionEnabled ? 1 : 0);
}

void PhotoMode::SetVeldraWaterReflectionEnabled(int value)
{
    // Runs whatever the two flags say: it applies and shows or hides the rows below it.
    m_photoModeValues->m_veldraWaterReflectionEnabled = value != 0;
    VeldraAPI::SetWaterReflections(value != 0);
    for (const RowRef* row : {&m_veldraWaterReflectionResolution, &m_veldraWaterReflectionDistance,
                              &m_veldraWaterReflectionLODBias})
        SetShown(*row ? &(*row)->Object() : nullptr, value != 0);
}

void PhotoMode::SetVeldraWaterReflectionResolution(int value)
{
    DropdownChange(
        m_veldraWaterReflectionResolution, m_photoModeValues->m_veldraWaterReflectionResolution, value,
        [&]
        {
            // The API call goes first because ApplyWaterToProbes takes its size from the scene
            // profile, not from value. Swapped, the probes would get the previous resolution.
            VeldraAPI::SetWaterResolutionQuality(value);
            ApplyWaterToProbes(true, false);
        },
        During::Synchronising);
}

void PhotoMode::SetVeldraWaterReflectionDistance(float value)
{
    SliderChange(
        m_veldraWaterReflectionDistance, m_photoModeValues->m_veldraWaterReflectionDistance, value,
        [&]
        {
            // The base is the distance held in m_environmentAtOpening, not the current one, so
            // each move of the slider starts from the same point and successive moves do not add
            // up.
            VeldraAPI::SetWaterReflectionExtraDistance(m_environmentAtOpening.reflectionDistance, value);
            ApplyWaterToProbes(false, true);
        },
        During::Synchronising);
}

void PhotoMode::ApplyWaterToProbes(bool resolution, bool distance)
{
    // The probes are the pictures the water mirrors: they take what the row just wrote into the
    // scene profile. The high-definition pipeline keeps its own reflections (the profile refuses
    // its sizes), so the probes are left alone there.
    const VeldraSceneProfile* profile = SceneProfile();
    if (!profile || m_renderPipeline == EnvironmentRenderer::HighDefinition)
        return;
    if (resolution)
        WaterReflectionProbes::ApplyResolution(GetEngine(),
                                               profile->m_waterReflections.m_reflectionResolution);
    if (distance)
        WaterReflectionProbes::ApplyDistance(GetEngine(), profile->m_waterReflections.m_reflectionDistance);
}

void PhotoMode::SetVeldraWaterReflectionLODBias(float value)
{
    // Stored only: nothing in the world follows it.
    SliderChange(m_veldraWaterReflectionLODBias, m_photoModeValues->m_veldraReflectionsLODBias, value, [] {});
}

// ---- Panel 5: image effects ----

void PhotoMode::CreatePostFXSettingsUI()
{
    // The rows here work on the built-in pipeline's post-processing layer, so under another
    // pipeline none is built and their row pointers may be null.
    engine::SceneObject* area = m_panelTransformSettings.m_postFX.Get();
    if (!area || m_renderPipeline != EnvironmentRenderer::BuiltIn)
        return;
    PhotoModeValues& v = *m_photoModeValues;
    const PhotoModeMinAndMaxValues& bounds = m_minMaxValues;
    engine::PostProcessLayer* layer = m_postProcessingLayer.Get();
    const bool hasExposure = VeldraAPI::GetPostFXExposure(layer, v.m_postFXExposure);
    v.m_autoDOFFocus = VeldraAPI::GetAutoFocusDepthOfField(GetEngine());
    // When m_hvWeatherPresent is set, or the layer gives no exposure, no exposure row is built,
    // and one left from an earlier build is hidden.
    if (hasExposure && !m_hvWeatherPresent)
    {
        Header(m_veldraPostFXExposureHeader, area, "Exposure Settings");
        Slider(m_veldraPostFXExposure, area, "Exposure", v.m_postFXExposure, {0.0f, 5.0f},
               &PhotoMode::SetAutoExposure, bounds.m_postFXExposure);
    }
    else if (m_veldraPostFXExposure)
        SetShown(&m_veldraPostFXExposure->Object(), false);
    const engine::DepthOfFieldSettings* dof = VeldraAPI::GetDepthOfFieldSettings(layer);
    if (!dof)
        return;
    // The settings are copied before their rows are built. Besides giving the rows their starting
    // positions, this matters for writing: ApplyDepthOfField sends the whole set, so a field left
    // stale here would overwrite the layer's value at the first change of another row.
    v.m_dofActive = dof->active;
    v.m_dofFocusDistance = dof->focusDistance;
    v.m_dofAperture = dof->aperture;
    v.m_dofFocalLength = dof->focalLength;
    // The dropdown works with plain ints, so the enum's number is what it selects.
    // GetKernelSizeOptions has to list its entries in the enum's order.
    v.m_dofKernelSize = static_cast<int>(dof->kernelSize);
    Header(m_veldraPostFXDOFHeader, area, "Depth Of Field Settings");
    Toggle(m_veldraPostFXDOFEnabled, area, "Enable Depth Of Field", v.m_dofActive, &PhotoMode::SetDOFEnabled);
    Toggle(m_veldraPostFXDOFAutoFocus, area, "Auto Focus", v.m_autoDOFFocus,
           &PhotoMode::SetDOFAutoFocusEnabled);
    Dropdown(m_veldraPostFXDOFKernelSizeBuiltIn, area, "Blur Size", v.m_dofKernelSize,
             &PhotoMode::SetDOFKernelSize, PhotoModeValues::GetKernelSizeOptions());
    Slider(m_veldraPostFXDOFFocusDistance, area, "Focus Distance", v.m_dofFocusDistance, {0.01f, 200.0f},
           &PhotoMode::SetDOFFocusDistance, bounds.m_postFXDOFFocusDistance);
    Slider(m_veldraPostFXDOFAperture, area, "Aperture", v.m_dofAperture, bounds.m_cameraAperture,
           &PhotoMode::SetDOFAperture);
    Slider(m_veldraPostFXDOFFocalLength, area, "Focal Length", v.m_dofFocalLength, bounds.m_cameraFocalLength,
           &PhotoMode::SetDOFFocalLength);
    ShowDepthOfFieldRows();
}

void PhotoMode::SetAutoExposure(float value)
{
    SliderChange(m_veldraPostFXExposure, m_photoModeValues->m_postFXExposure, value,
                 [&]
                 {
                     if (m_renderPipeline == EnvironmentRenderer::BuiltIn)
                         VeldraAPI::SetPostFXExposure(m_postProcessingLayer.Get(), value);
                 });
}

// Four rows follow m_dofActive alone. The focus distance also needs auto focus to be off: with
// both flags on, the four are visible and the distance is hidden; with m_dofActive off, all five
// are hidden. The enabling toggle is left out, so it stays within reach.
void PhotoMode::ShowDepthOfFieldRows()
{
    const PhotoModeValues& v = *m_photoModeValues;
    for (const RowRef* row : {&m_veldraPostFXDOFAutoFocus, &m_veldraPostFXDOFAperture,
                              &m_veldraPostFXDOFFocalLength, &m_veldraPostFXDOFKernelSizeBuiltIn})
        SetShown(*row ? &(*row)->Object() : nullptr, v.m_dofActive);
    SetShown(m_veldraPostFXDOFFocusDistance ? &m_veldraPostFXDOFFocusDistance->Object() : nullptr,
             v.m_dofActive && !v.m_autoDOFFocus);
}

// Writes the depth of field values as a set, not just the one that changed. The handlers below
// call it from inside DropdownChange or SliderChange and pass no value, so they rely on the helper
// having stored the new one before it runs the action.
void PhotoMode::ApplyDepthOfField()
{
    VeldraAPI::SetDepthOfFieldSettings(m_postProcessingLayer.Get(), *m_photoModeValues);
}

void PhotoMode::SetDOFEnabled(int value)
{
    // The layer is tested first, so without one nothing is stored or applied. The other rows are
    // refreshed only when DropdownChange reports true.
    if (m_postProcessingLayer && DropdownChange(
                                     m_veldraPostFXDOFEnabled, m_photoModeValues->m_dofActive, value,
                                     [this] { ApplyDepthOfField(); }, During::Synchronising))
        ShowDepthOfFieldRows();
}

// Copies the focus distance the other way, from the layer into the stored values and the slider.
// If the layer has no depth of field settings, both keep what they had.
void PhotoMode::SyncAutoFocus()
{
    if (const engine::DepthOfFieldSettings* dof =
            VeldraAPI::GetDepthOfFieldSettings(m_postProcessingLayer.Get()))
    {
        m_photoModeValues->m_dofFocusDistance = dof->focusDistance;
        WriteSlider(m_veldraPostFXDOFFocusDistance, dof->focusDistance);
    }
}

void PhotoMode::SetDOFAutoFocusEnabled(int value)
{
    // Checked before SyncAutoFocus so that a refused change leaves the stored distance and the
    // slider alone.
    if (!Accepts(m_veldraPostFXDOFAutoFocus) || !m_postProcessingLayer)
        return;
    // ApplyDepthOfField below writes the stored distance to the layer, so it must first match what
    // the layer holds now. With the layer at 12 and the stored value at 5, skipping this step
    // would throw the focus back to 5.
    SyncAutoFocus();
    DropdownChange(
        m_veldraPostFXDOFAutoFocus, m_photoModeValues->m_autoDOFFocus, value,
        [&]
        {
            VeldraAPI::SetAutoFocusDepthOfField(GetEngine(), value != 0);
            ApplyDepthOfField();
        },
        During::Synchronising);
    ShowDepthOfFieldRows();
}

void PhotoMode::SetDOFKernelSize(int value)
{
    // Without a layer the change is dropped whole: DropdownChange is not reached, so the stored
    // value stays as it was too. The three sliders below keep the same rule.
    if (m_postProcessingLayer)
        DropdownChange(
            m_veldraPostFXDOFKernelSizeBuiltIn, m_photoModeValues->m_dofKernelSize, value,
            [this] { ApplyDepthOfField(); }, During::Synchronising);
}

void PhotoMode::SetDOFFocusDistance(float value)
{
    if (m_postProcessingLayer)
        SliderChange(
            m_veldraPostFXDOFFocusDistance, m_photoModeValues->m_dofFocusDistance, value,
            [this] { ApplyDepthOfField(); }, During::Synchronising);
}

void PhotoMode::SetDOFAperture(float value)
{
    if (m_postProcessingLayer)
        SliderChange(
            m_veldraPostFXDOFAperture, m_photoModeValues->m_dofAperture, value,
            [this] { ApplyDepthOfField(); }, During::Synchronising);
}

void PhotoMode::SetDOFFocalLength(float value)
{
    if (m_postProcessingLayer)
        SliderChange(
            m_veldraPostFXDOFFocalLength, m_photoModeValues->m_dofFocalLength, value,
            [this] { ApplyDepthOfField(); }, During::Synchronising);
}

// ---- Panel 6: terrain ----

void PhotoMode::CreateTerrainSettingsUI()
{
    engine::SceneObject* area = m_panelTransformSettings.m_terrain.Get();
    const engine::Terrain* terrain = m_activeTerrain.Get();
    if (!area || !terrain)
        return;
    PhotoModeValues& v = *m_photoModeValues;
    const PhotoModeMinAndMaxValues& bounds = m_minMaxValues;
    // The rows below read their starting positions from v, so the terrain is captured into it
    // first.
    CaptureTerrainDrawSettings(*terrain, v);
    Header(m_terrainHeader, area, "General Settings");
    Toggle(m_terrainDrawInstanced, area, "Draw Instanced", v.m_drawInstanced,
           &PhotoMode::SetTerrainDrawInstanced);
    if (m_renderPipeline != EnvironmentRenderer::HighDefinition)
    {
        Slider(m_terrainDetailDensity, area, "Detail Density", v.m_terrainDetailDensity,
               bounds.m_terrainDetailDensity, &PhotoMode::SetTerrainDetailDensity);
        Slider(m_terrainDetailDistance, area, "Detail Distance", v.m_terrainDetailDistance,
               bounds.m_terrainDetailDistance, &PhotoMode::SetTerrainDetailDistance);
    }
    // The row's name speaks of height resolution, but it edits m_terrainPixelError. Likewise the
    // texture distance row below edits m_terrainBasemapDistance.
    Slider(m_terrainHeightResolution, area, "Pixel Error", v.m_terrainPixelError, bounds.m_terrainPixelError,
           &PhotoMode::SetTerrainHeightResolution);
    Slider(m_terrainTextureDistance, area, "Base Map Distance", v.m_terrainBasemapDistance,
           bounds.m_terrainBasemapDistance, &PhotoMode::SetTerrainTextureDistance);
}

void PhotoMode::SetTerrainDrawInstanced(int value)
{
    DropdownChange(
        m_terrainDrawInstanced, m_photoModeValues->m_drawInstanced, value,
        [&] { VeldraAPI::SetTerrainDrawInstanced(GetEngine(), value != 0); }, During::Synchronising);
}

void PhotoMode::SetTerrainDetailDensity(float value)
{
    SliderChange(
        m_terrainDetailDensity, m_photoModeValues->m_terrainDetailDensity, value,
        [this] { ApplyTerrainDetails(); }, During::Synchronising);
}

void PhotoMode::SetTerrainDetailDistance(float value)
{
    SliderChange(
        m_terrainDetailDistance, m_photoModeValues->m_terrainDetailDistance, value,
        [this] { ApplyTerrainDetails(); }, During::Synchronising);
}

void PhotoMode::SetTerrainHeightResolution(float value)
{
    SliderChange(
        m_terrainHeightResolution, m_photoModeValues->m_terrainPixelError, value,
        [this] { ApplyTerrainPixelErrorAndBaseMap(); }, During::Synchronising);
}

void PhotoMode::SetTerrainTextureDistance(float value)
{
    SliderChange(
        m_terrainTextureDistance, m_photoModeValues->m_terrainBasemapDistance, value,
        [this] { ApplyTerrainPixelErrorAndBaseMap(); }, During::Synchronising);
}

// The API takes density and distance together, so moving either slider sends both. The one that
// did not move goes out with its stored value, which therefore has to be current before either
// slider is used.
void PhotoMode::ApplyTerrainDetails()
{
    const PhotoModeValues& v = *m_photoModeValues;
    VeldraAPI::SetTerrainDetails(GetEngine(), v.m_terrainDetailDensity, v.m_terrainDetailDistance);
}

// Same pairing as ApplyTerrainDetails: a new pixel error carries the stored base map distance
// along, and the reverse.
void PhotoMode::ApplyTerrainPixelErrorAndBaseMap()
{
    const PhotoModeValues& v = *m_photoModeValues;
    VeldraAPI::SetTerrainPixelErrorAndBaseMapTexture(GetEngine(), v.m_terrainPixelError,
                                                     v.m_terrainBasemapDistance);
}

// The companion grass renderer is not part of this game: without its manager there are no rows.
void PhotoMode::CreateGrassSettingsUI() {}

// ---- Streaming rows ----

void PhotoMode::CreateStreamingSettingsUI()
{
    // These rows share the terrain panel's area. m_streamingSettingsArea serves only as a
    // condition here; the rows are not placed in it.
    engine::SceneObject* area = m_panelTransformSettings.m_terrain.Get();
    if (!m_streamingSettingsArea || !area || !TerrainLoaderManager::HasDynamicLoadedTerrains())
        return;
    PhotoModeValues& v = *m_photoModeValues;
    if (const TerrainLoader* loader = m_terrainLoader.Get())
    {
        // Reads a range back from a box as half of its longer horizontal side: 1000 by 800 gives
        // 500. Sending 500 through ResizeHorizontally then makes the box 1000 by 1000, so an
        // oblong box turns square when its range is applied.
        auto halfWidest = [](const BoundsDouble& box)
        { return static_cast<float>(std::max(box.size().x, box.size().z) * 0.5); };
        v.m_veldraLoadRange = halfWidest(*loader->m_loadingBoundsRegular);
        v.m_veldraImpostorRange = halfWidest(*loader->m_loadingBoundsImpostor);
    }
    Header(m_streamingHeader, area, "Veldra Streaming Settings");
    Slider(m_veldraLoadRange, area, "Terrain Range", v.m_veldraLoadRange, m_minMaxValues.m_veldraLoadRange,
           &PhotoMode::SetVeldraLoadRange);
    Slider(m_veldraImpostorRange, area, "Impostor Range", v.m_veldraImpostorRange,
           m_minMaxValues.m_veldraImpostorRange, &PhotoMode::SetVeldraImpostorRange);
}

void PhotoMode::SetVeldraLoadRange(float value)
{
    SliderChange(m_veldraLoadRange, m_photoModeValues->m_veldraLoadRange, value,
                 [&]
                 {
                     // Changes the loader's own box in place. The loader is fetched anew at each
                     // change, and without one no box is resized.
                     if (TerrainLoader* loader = m_terrainLoader.Get())
                         ResizeHorizontally(*loader->m_loadingBoundsRegular, value);
                 });
}

void PhotoMode::SetVeldraImpostorRange(float value)
{
    SliderChange(m_veldraImpostorRange, m_photoModeValues->m_veldraImpostorRange, value,
                 [&]
                 {
                     // The impostor box is sized on its own: neither handler compares its range
                     // with the other, so no order between the two is enforced here.
                     if (TerrainLoader* loader = m_terrainLoader.Get())
                         ResizeHorizontally(*loader->m_loadingBoundsImpostor, value);
                 });
}

} // namespace Veldra
