#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Veldra
{

/// The scene's settings for culled reflection probes, which each culler takes over when
/// `m_probeCullingNeedsUpdating` is set. One per scene; a second destroys itself at creation.
class ReflectionProbeManager : public engine::Component
{
public:
    /// The instance of the current engine's scenes, or null.
    static ReflectionProbeManager* Instance();

    bool m_useReflectionProbeCuller = true;
    /// Metres from the main camera beyond which probes are switched off.
    float m_reflectionProbeCullingDistance = 650.0f;
    /// Whether the cullers should take the two values above.
    bool m_probeCullingNeedsUpdating = false;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    static engine::Ref<ReflectionProbeManager> m_instance;
};

} // namespace Veldra
