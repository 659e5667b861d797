#pragma once

#include "platform/engine/Component.h"

#include <memory>
#include <vector>

namespace engine
{
class Material;
}

/// Gives its object's particles a random look each time it is enabled: one of `materials` from
/// the second on (the first is never chosen) goes onto the particle system renderer of the same
/// object. With fewer than two materials nothing changes.
class RandomMaterialSelector : public engine::Component
{
public:
    /// Candidates; the first is left out of the draw.
    std::vector<std::shared_ptr<engine::Material>> materials;

protected:
    void OnEnabled() override;
};
