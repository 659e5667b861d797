#pragma once

#include "platform/engine/physics/Collider.h"

namespace engine
{

/// A box collider centred on its object's node, aligned with the object's axes.
class BoxCollider : public Collider
{
public:
    /// A box of `size` metres (see SetSize).
    explicit BoxCollider(Vector3 size = {1.0f, 1.0f, 1.0f});

    /// Full size of the box in metres (before the object's scale), each > 0; 1 x 1 x 1 by default.
    Vector3 Size() const { return m_size; }
    /// Changes the size; a live body is rebuilt. Sizes that are not positive are refused with a warning.
    void SetSize(Vector3 size);

protected:
    std::optional<ShapeDesc> DescribeShape() const override;

private:
    Vector3 m_size{1.0f, 1.0f, 1.0f};
};

} // namespace engine
