#pragma once

#include "environment/VeldraConstants.h"
#include "photomode/PhotoModeValues.h"

namespace engine
{
class Camera;
class Engine;
class Light;
class PostProcessLayer;
class Terrain;
} // namespace engine

namespace Veldra
{

/// What photo mode reads its start values from; each may be missing.
struct WorldTargets
{
    const engine::Camera* camera = nullptr;
    const engine::Light* sun = nullptr;
    const engine::Terrain* terrain = nullptr;
    const engine::PostProcessLayer* layer = nullptr;
    EnvironmentRenderer pipeline = EnvironmentRenderer::BuiltIn;
};

/// Reads every setting photo mode changes and puts back on closing into `into`: quality, fog,
/// ambient light, sky box, sun, weather, wind, time of day, water, culling, terrain drawing, master
/// volume, camera, frame pacing and, on the built-in pipeline, depth of field and exposure. Fields
/// with no source keep their value.
void CaptureWorldSettings(engine::Engine& engine, const WorldTargets& targets, PhotoModeValues& into);
/// The toolkit's weather (on, rain, snow, wind, additional fog), the culling distance and the
/// scene profile's time of day and water reflections, where each exists.
void CaptureEnvironmentSettings(PhotoModeValues& into);
/// The terrain's draw settings into the terrain values.
void CaptureTerrainDrawSettings(const engine::Terrain& terrain, PhotoModeValues& into);

} // namespace Veldra
