/*
 * Changes the resolution and far distance of the live reflection probes and later puts the saved
 * values back. Capture has to run before the first ApplyResolution or ApplyDistance, because its
 * list is the only record of the old values. Restore empties that list, so a second Restore does
 * nothing.
 */
#include "photomode/WaterReflectionProbes.h"

#include "platform/engine/Engine.h"
#include "platform/engine/render/ReflectionProbe.h"

#include <algorithm>

namespace Veldra
{

void WaterReflectionProbes::Capture(engine::Engine& engine)
{
    // Drops an earlier capture, so that no probe is listed twice.
    m_saved.clear();
    for (engine::ReflectionProbe* probe : engine.Live<engine::ReflectionProbe>())
        m_saved.push_back({probe, probe->resolution, probe->farClipPlane});
}

void WaterReflectionProbes::ApplyResolution(engine::Engine& engine, int resolution)
{
    for (engine::ReflectionProbe* probe : engine.Live<engine::ReflectionProbe>())
    {
        // A request for 4096, the largest size WaterReflectionSize gives, ends up as 2048.
        probe->resolution = std::clamp(resolution, 16, 2048);
        probe->RenderProbe();
    }
}

void WaterReflectionProbes::ApplyDistance(engine::Engine& engine, float distance)
{
    for (engine::ReflectionProbe* probe : engine.Live<engine::ReflectionProbe>())
    {
        // The far edge stays beyond the near one, or the probe would see nothing at all.
        probe->farClipPlane = std::max(distance, probe->nearClipPlane + 0.01f);
        probe->RenderProbe();
    }
}

void WaterReflectionProbes::Restore()
{
    for (const Saved& saved : m_saved)
        if (engine::ReflectionProbe* probe = saved.probe.Get())
        {
            probe->resolution = saved.resolution;
            probe->farClipPlane = saved.farClipPlane;
            probe->RenderProbe();
        }
    m_saved.clear();
}

} // namespace Veldra
