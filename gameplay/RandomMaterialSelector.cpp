#include "gameplay/RandomMaterialSelector.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/render/ParticleSystemRenderer.h"

#include <random>

namespace
{
std::mt19937& Generator()
{
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
} // namespace

void RandomMaterialSelector::OnEnabled()
{
    if (materials.size() < 2)
        return;
    auto* renderer = Object().GetComponent<engine::ParticleSystemRenderer>();
    if (!renderer)
        return;
    std::uniform_int_distribution<std::size_t> position(1, materials.size() - 1);
    renderer->SetMaterial(materials[position(Generator())]);
}
