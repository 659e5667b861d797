#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/render/Material.h"

#include <memory>

namespace engine
{

/// The simple solids a MeshShape draws. Each fits the unit cube around the object's origin before
/// the object's scale: box 1 x 1 x 1, sphere of diameter 1, cylinder of diameter 1 and height 1
/// along y, plane of 1 x 1 in x and z facing up.
enum class MeshKind
{
    Box,
    Sphere,
    Cylinder,
    Plane,
};

/// Draws one solid, lit shape of one colour at its object's position, rotation and scale: enough
/// for trucks, trailers, zones and props until real models exist. Plain data; the renderer reads it.
class MeshShape : public Component
{
public:
    /// Per-frame code lists the enabled ones through Engine::Live<MeshShape>().
    using LiveKind = MeshShape;
    MeshKind Kind() const { return m_kind; }
    void SetKind(MeshKind kind) { m_kind = kind; }
    /// Surface colour; an alpha below 1 draws the shape see-through.
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    /// The material, or null for a plain lit shape of its colour. A material whose shader is the
    /// water shader ("HVS/HV_Water") draws the shape as a water surface from its properties.
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }

private:
    MeshKind m_kind = MeshKind::Box;
    Color m_color = Color::White();
    std::shared_ptr<Material> m_material;
};

} // namespace engine
