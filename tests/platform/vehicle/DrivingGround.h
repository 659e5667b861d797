#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/physics/HeightGrid.h"
#include "platform/engine/physics/PhysicsWorld.h"

#include <cmath>
#include <memory>

namespace engine::vehicle::testing
{

inline constexpr float kStep = 1.0f / 60.0f;

/// A physics world on a 1 km square of terrain that rises along +z at `grade` (0.15 = 15%).
struct DrivingGround
{
    explicit DrivingGround(float slope = 0.0f)
        : grade(slope), grid(257, {1024.0f, 1024.0f * slope + 1.0f, 1024.0f}, {-512.0f, 0.0f, -512.0f})
    {
        std::vector<float> heights;
        heights.reserve(257 * 257);
        const float range = grid.Size().y;
        for (int z = 0; z < 257; ++z)
            for (int x = 0; x < 257; ++x)
                heights.push_back(static_cast<float>(z) * 4.0f * slope / range);
        grid.SetHeights(heights);
        world = std::make_unique<PhysicsWorld>();
        groundBody = world->AddBody(grid.ColliderDesc());
    }

    /// Facing +z, pitched to the slope.
    Quaternion Heading() const
    {
        return Quaternion::AngleAxis(-std::atan(grade) * 180.0f / 3.14159265f, Vector3::Right());
    }

    /// A point `above` metres over the ground at (x, z).
    Vector3 OnGround(float x, float z, float above) const { return {x, grid.SampleHeight(x, z) + above, z}; }

    float grade;
    HeightGrid grid;
    std::unique_ptr<PhysicsWorld> world;
    BodyId groundBody;
};

/// Resting height of the default truck's and trailer's box centre above the ground, in metres.
inline constexpr float kTruckRideHeight = 1.7f;
inline constexpr float kTrailerRideHeight = 1.7f;

} // namespace engine::vehicle::testing
