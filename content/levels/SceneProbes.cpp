/*
 * Creates the reflection probes of a scene under a parent object named kParentName, either a row
 * along a road or a single one over a surface. Both ways go through ProbeAt, which applies the
 * shared settings from ProbeData; only the road's probes ask for culling and then get their own
 * wake distance.
 */
#include "content/levels/SceneProbes.h"

#include "environment/ReflectionProbeCuller.h"
#include "environment/ReflectionProbeUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/ReflectionProbe.h"

namespace content
{
namespace
{
Veldra::ReflectionProbeData ProbeData()
{
    Veldra::ReflectionProbeData data;
    data.reflectionProbeResolution = Veldra::VeldraConstants::ReflectionProbeResolution::Resolution64;
    data.reflectionProbeClipPlaneDistance = 600.0f;
    data.reflectionprobeCullingMask = ~0u;
    return data;
}

/// A probe whose capture point is `above` metres over `ground` (the streamed ground may not be
/// loaded yet, so the height comes from the road, not from a terrain).
engine::ReflectionProbe* ProbeAt(engine::Engine& engine, engine::SceneObject* parent, engine::Vector3 ground,
                                 engine::Vector3 size, bool culled)
{
    const Veldra::ReflectionProbeData data = ProbeData();
    engine::ReflectionProbe* probe = Veldra::ReflectionProbeUtils::CreateReflectionProbe(
        ground, size, nullptr, data, true, -1000.0f, &parent->Node(), false, culled);
    // The probe is raised by the offset and its centre lowered by the same amount, so the capture
    // point moves up while the box stays centred on the ground point.
    probe->Object().Node().SetPosition({ground.x, ground.y + data.reflectionProbeOffset, ground.z});
    probe->center = {0.0f, -data.reflectionProbeOffset, 0.0f};
    (void)engine;
    return probe;
}
} // namespace

void SceneProbes::AlongRoad(engine::Engine& engine, const std::vector<engine::Vector3>& road)
{
    engine::SceneObject* parent = engine.CreateObject(kParentName);
    float walked = kSpacing; // the first probe at the start
    for (std::size_t i = 0; i < road.size(); ++i)
    {
        if (i > 0)
            walked += engine::Vector3::Distance(road[i - 1], road[i]);
        if (walked < kSpacing)
            continue;
        // Counting restarts from zero and drops the overshoot, so the gaps are at least kSpacing:
        // with points 300 m apart, probes stand every 600 m.
        walked = 0.0f;
        engine::ReflectionProbe* probe = ProbeAt(engine, parent, road[i], {kSpacing, 300.0f, kSpacing}, true);
        // The culler is used without a check, so this depends on passing true for `culled` above.
        auto* culler = probe->Object().GetComponent<Veldra::ReflectionProbeCuller>();
        culler->m_maxRenderDistance = kWakeDistance;
        culler->m_syncToManager = false;
    }
}

void SceneProbes::Over(engine::Engine& engine, engine::Vector3 surface, engine::Vector3 size)
{
    ProbeAt(engine, engine.CreateObject(kParentName), surface, size, false);
}

} // namespace content
