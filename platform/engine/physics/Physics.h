#pragma once

#include "platform/engine/physics/PhysicsSystem.h"

#include <cstdint>
#include <optional>

namespace engine
{

/// Static access to the current engine's physics (Engine::Current()). Without an engine every
/// query answers nothing.
class Physics
{
public:
    /// Layer mask with every layer.
    static constexpr std::uint32_t kAllLayers = ~0u;
    /// Every layer but "Ignore Raycast" (layer 2), which rays pass unless asked for it.
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);

    /// The nearest non-trigger collider on a layer in `layerMask` that the ray from `origin` along
    /// `direction` meets within `maxDistance` metres, or nothing.
    static std::optional<ColliderHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                              std::uint32_t layerMask = kDefaultRaycastLayers);
    /// Lets layers `a` and `b` pass through each other (or meet again).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// Whether layers `a` and `b` pass through each other.
    static bool GetIgnoreLayerCollision(int a, int b);
};

} // namespace engine
