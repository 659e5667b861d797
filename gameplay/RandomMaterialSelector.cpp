/*
 * Draws a new particle material whenever the component is enabled.
 */
#include "gameplay/RandomMaterialSelector.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/ParticleSystemRenderer.h"

void RandomMaterialSelector::OnEnabled()
{
    if (materials.size() < 2)
        return;
    auto* renderer = Object().GetComponent<engine::ParticleSystemRenderer>();
    if (!renderer)
        return;
    const int count = static_cast<int>(materials.size());
    // The upper bound has to be exclusive: with three materials the draw must give index 1 or 2.
    renderer->SetMaterial(
        materials[static_cast<std::size_t>(Object().GetEngine().Random().RangeInt(1, count))]);
}
