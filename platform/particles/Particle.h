#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector3.h"

namespace engine
{

/// One live particle. Position and velocity are in the system's simulation space: world space, or
/// the space of the system's object when it simulates locally.
struct Particle
{
    Vector3 position;
    Vector3 velocity;     ///< units per second
    Color color = Color::White();
    float size = 1.0f;    ///< edge of the billboard, world units
    float remainingLifetime = 0.0f; ///< seconds until it dies
    float startLifetime = 0.0f;     ///< seconds it lived for in all
};

} // namespace engine
