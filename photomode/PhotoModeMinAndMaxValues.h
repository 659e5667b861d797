/*
 * Holds photo mode's slider limits as plain public data with usable defaults, replaced as a set
 * through one method. The pairs are independent of each other, and nothing here clamps a value or
 * checks that x stays below y. Code that assigns a pair has to keep that order itself.
 */
#pragma once

#include "platform/engine/math/Vector2.h"

#include <limits>

namespace Veldra
{

/// A pair of whole-number bounds: x the minimum, y the maximum.
struct IntRange
{
    int x = 0;
    int y = 0;
    // Equal only when both bounds match.
    bool operator==(const IntRange&) const = default;
};

/// The bounds of photo mode's sliders: x the minimum, y the maximum of each pair.
class PhotoModeMinAndMaxValues
{
public:
    using Range = engine::Vector2;

    // Survives SetNewMinMaxValues, so it changes only by direct assignment.
    Range m_0To1{0.0f, 1.0f};
    Range m_lodBias{0.001f, 10.0f};
    IntRange m_targetFPS{-1, 240};
    Range m_shadowDistance{0.0f, 5000.0f};
    Range m_fieldOfView{1.0f, 115.0f};
    Range m_veldraCullinDistance{-10000.0f, 10000.0f};
    Range m_cameraAperture{0.1f, 32.0f};
    Range m_cameraFocalLength{0.05f, 250.0f};
    Range m_globalVolume{0.0f, 1.0f};
    Range m_cameraRoll{-90.0f, 90.0f};
    Range m_veldraLoadRange{0.0f, 5000.0f};
    Range m_veldraImpostorRange{0.0f, 5000.0f};
    Range m_veldraWindDirection{0.0f, 1.0f};
    Range m_veldraWindSpeed{0.0f, 1.0f};
    Range m_veldraTime{0.0f, 24.0f};
    Range m_veldraTimeScale{0.0f, 200.0f};
    Range m_veldraAdditionalLinearFog{-5000.0f, 5000.0f};
    Range m_veldraAdditionalExponentialFog{0.0f, 0.05f};
    Range m_sunRotation{0.0f, 360.0f};
    Range m_sunPitch{0.0f, 360.0f};
    Range m_fogDensity{0.0f, 0.05f};
    // Start and end share the same limits, so these bounds alone allow a start of 4000 with an end
    // of 100.
    Range m_fogStart{0.0f, 5000.0f};
    Range m_fogEnd{0.0f, 5000.0f};
    Range m_fogEndHD{1.0f, 5000.0f};
    Range m_skyboxRotation{0.0f, 360.0f};
    Range m_skyboxExposure{0.0f, 4.0f};
    Range m_skyboxExposureHD{0.0f, 30.0f};
    Range m_ambientIntensity{0.0f, 10.0f};
    Range m_sunIntensity{0.0f, 8.0f};
    // Far wider than m_sunIntensity: 1000 is within this pair but well past that one's maximum of
    // 8.
    Range m_sunIntensityHD{0.0f, 250000.0f};
    Range m_sunKelvinValue{1500.0f, 20000.0f};
    // Clamping to an infinite y never cuts a value, but interpolating does not work: x + t * (y -
    // x) is infinite for t above 0 and NaN at t = 0.
    Range m_densityVolumeFogDistance{0.01f, std::numeric_limits<float>::infinity()};
    Range m_veldraWaterReflectionDistance{-5000.0f, 5000.0f};
    Range m_veldraReflectionsLODBias{0.0f, 10.0f};
    Range m_veldraUnderwaterFogDistance{0.1f, 200.0f};
    Range m_veldraUnderwaterFogDensity{0.0f, 1.0f};
    // The three exposure pairs are not interchangeable: -2 fits the next two but lies below this
    // minimum.
    Range m_postFXExposure{0.0f, 5.0f};
    Range m_postFXExposureUniversal{-5.0f, 5.0f};
    Range m_postFXExposureHD{-5.0f, 15.0f};
    Range m_postFXDOFFocusDistanceHD{0.01f, 300.0f};
    Range m_postFXDOFFocusDistanceUniversal{0.01f, 300.0f};
    Range m_postFXDOFFocusDistance{0.01f, 200.0f};
    Range m_postFXDOFNearBlurStart{0.01f, 400.0f};
    Range m_postFXDOFNearBlurEnd{0.1f, 5000.0f};
    Range m_postFXDOFFarBlurStart{0.01f, 400.0f};
    Range m_postFXDOFFarBlurEnd{0.1f, 5000.0f};
    Range m_postFXDOFGaussianBlurStartUniversal{0.01f, 250.0f};
    Range m_postFXDOFGaussianBlurEndUniversal{0.1f, 5000.0f};
    Range m_postFXDOFGaussianBlurMaxRadiusUniversal{0.5f, 1.5f};
    Range m_terrainDetailDensity{0.0f, 1.0f};
    Range m_terrainDetailDistance{0.0f, 1000.0f};
    Range m_terrainPixelError{1.0f, 200.0f};
    Range m_terrainBasemapDistance{0.0f, 20000.0f};
    Range m_globalGrassDensity{0.01f, 4.0f};
    Range m_globalGrassDistance{0.01f, 4.0f};
    Range m_cameraCellDistance{0.01f, 4.0f};
    // Whole steps on both sides of zero, 17 settings in all.
    IntRange m_cameraCellSubdivision{-8, 8};

    /// Takes every pair of `values` (nothing when it is missing) but the fixed 0..1 pair.
    void SetNewMinMaxValues(const PhotoModeMinAndMaxValues* values);
};

} // namespace Veldra
