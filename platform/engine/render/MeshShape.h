#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/math/Color.h"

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

private:
    MeshKind m_kind = MeshKind::Box;
    Color m_color = Color::White();
};

} // namespace engine
