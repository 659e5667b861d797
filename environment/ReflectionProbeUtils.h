#pragma once

#include "environment/ReflectionProbeData.h"
#include "platform/engine/math/Vector3.h"

namespace engine
{
class ReflectionProbe;
class SceneNode;
class Terrain;
} // namespace engine

namespace Veldra
{

/// Places generated reflection probes above the terrain.
class ReflectionProbeUtils
{
public:
    ReflectionProbeUtils() = delete;

    static constexpr const char* kProbeObjectName = "Global Generated Reflection Probe";

    /// Creates "Global Generated Reflection Probe" at `position` (x, z) under `parentTransform`, set
    /// up from `reflectionProbeData`: with `seaLevelActive` it floats the data's offset above the
    /// terrain's height there (0 without a terrain), its box reaching down to the ground; otherwise it sits
    /// 500.2 m above `seaLevel`; never below the sea. With `probeCulling` it gets a culler that
    /// switches it by distance; without, it is enabled at once and any culler is removed.
    static engine::ReflectionProbe* CreateReflectionProbe(engine::Vector3 position, engine::Vector3 size,
                                                          const engine::Terrain* terrain,
                                                          const ReflectionProbeData& reflectionProbeData,
                                                          bool seaLevelActive, float seaLevel,
                                                          engine::SceneNode* parentTransform, bool isHD,
                                                          bool probeCulling = false);
};

} // namespace Veldra
