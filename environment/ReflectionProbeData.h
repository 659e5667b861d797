#pragma once

#include "environment/VeldraConstants.h"
#include "platform/engine/render/ReflectionProbe.h"

#include <cstdint>

namespace Veldra
{

/// How generated reflection probes (and light probes) are made and placed.
struct ReflectionProbeData
{
    engine::ReflectionProbeMode reflectionProbeMode = engine::ReflectionProbeMode::Realtime;
    VeldraConstants::ReflectionProbeRefreshModeHV reflectionProbeRefresh =
        VeldraConstants::ReflectionProbeRefreshModeHV::OnAwake;
    engine::ReflectionCubemapCompression reflectionCubemapCompression = engine::ReflectionCubemapCompression::Auto;
    engine::ReflectionProbeTimeSlicingMode reflectionProbeTimeSlicingMode =
        engine::ReflectionProbeTimeSlicingMode::IndividualFaces;
    int reflectionProbesPerRow = 5;
    /// Metres above the ground a probe floats.
    float reflectionProbeOffset = 1.8f;
    float reflectionProbeClipPlaneDistance = 1000.0f;
    float reflectionProbeBlendDistance = 5.0f;
    /// Layers the probes photograph, one bit per layer.
    std::uint32_t reflectionprobeCullingMask = 1u;
    float reflectionProbeShadowDistance = 100.0f;
    VeldraConstants::ReflectionProbeResolution reflectionProbeResolution =
        VeldraConstants::ReflectionProbeResolution::Resolution64;
    int lightProbesPerRow = 50;
    int lightProbeSpawnRadius = 25;
    float seaLevel = 50.0f;
};

} // namespace Veldra
