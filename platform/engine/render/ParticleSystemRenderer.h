#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/render/Material.h"

#include <memory>

namespace engine
{

/// Draws its object's particles with one material. Plain data; the renderer reads it.
class ParticleSystemRenderer : public Component
{
public:
    /// The material the particles are drawn with, or null (nothing is drawn).
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }

private:
    std::shared_ptr<Material> m_material;
};

} // namespace engine
