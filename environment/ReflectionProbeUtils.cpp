/*
 * Builds one reflection probe object from the placement data and returns its probe, or null when
 * there is no current engine. The probe is created disabled, then given its settings, height and
 * parent, and switched on last. With culling, the culler's Initialize does that and its timer
 * takes over the switching; without, the function enables the probe itself.
 */
#include "environment/ReflectionProbeUtils.h"

#include "environment/ReflectionProbeCuller.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/ReflectionProbe.h"

namespace Veldra
{
namespace
{
engine::ReflectionProbeRefreshMode RefreshModeOf(VeldraConstants::ReflectionProbeRefreshModeHV mode)
{
    using HV = VeldraConstants::ReflectionProbeRefreshModeHV;
    switch (mode)
    {
    case HV::OnAwake:
        return engine::ReflectionProbeRefreshMode::OnAwake;
    case HV::EveryFrame:
        return engine::ReflectionProbeRefreshMode::EveryFrame;
    case HV::ViaScripting:
    case HV::ProbeManager:
        break;
    }
    // Shared by the two scripted modes and by a value outside the enumeration.
    return engine::ReflectionProbeRefreshMode::ViaScripting;
}
} // namespace

engine::ReflectionProbe* ReflectionProbeUtils::CreateReflectionProbe(
    engine::Vector3 position, engine::Vector3 size, const engine::Terrain* terrain, const ReflectionProbeData& data,
    bool seaLevelActive, float seaLevel, engine::SceneNode* parentTransform, bool /*isHD*/, bool probeCulling)
{
    engine::Engine* engine = engine::Engine::Current();
    if (!engine)
        return nullptr;
    engine::SceneObject* object = engine->CreateObject(kProbeObjectName);
    auto* probe = object->AddComponent<engine::ReflectionProbe>();
    probe->SetEnabled(false);
    const float h = terrain ? terrain->SampleHeight(position) : 0.0f;

    probe->blendDistance = 0.0f;
    probe->cullingMask = data.reflectionprobeCullingMask;
    probe->farClipPlane = data.reflectionProbeClipPlaneDistance;
    probe->mode = data.reflectionProbeMode;
    probe->refreshMode = RefreshModeOf(data.reflectionProbeRefresh);

    float y = 0.0f;
    if (seaLevelActive)
    {
        y = h + data.reflectionProbeOffset;
        probe->center = {0.0f, -data.reflectionProbeOffset - h, 0.0f};
    }
    else
        y = seaLevel + 500.0f + 0.2f;
    // Lifts a probe that would end up under water: with ground at 20, an offset of 1.8 and the sea
    // at 50, y is 21.8 and becomes 51.8.
    if (seaLevel > y)
        y = data.reflectionProbeOffset + seaLevel;
    object->Node().SetPosition({position.x, y, position.z});
    if (parentTransform)
        object->SetParent(&parentTransform->Object());

    // Each step of the enumeration doubles the edge length: a value of 2 gives 16 << 2 = 64.
    probe->resolution = 16 << static_cast<int>(data.reflectionProbeResolution);
    probe->shadowDistance = 80.0f;
    probe->shadowDistance = data.reflectionProbeShadowDistance;
    probe->size = size;
    probe->timeSlicingMode = data.reflectionProbeTimeSlicingMode;
    probe->hdr = true;

    auto* culler = object->GetComponent<ReflectionProbeCuller>();
    if (probeCulling)
    {
        if (!culler)
            culler = object->AddComponent<ReflectionProbeCuller>();
        // Set before Initialize so that it uses this probe instead of looking one up. Initialize
        // also measures the distance to the camera, so it has to follow the placement above.
        culler->m_probe = probe;
        culler->Initialize();
    }
    else
    {
        if (culler)
            engine->DestroyImmediate(culler);
        // Nothing else would ever switch it on: a probe made for the world serves it at once.
        probe->SetEnabled(true);
    }
    return probe;
}

} // namespace Veldra
