#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector3.h"

namespace engine
{
class Engine;
class SceneObject;
} // namespace engine

namespace content
{

/// The solid shapes the renderer draws for trucks and trailers, as children of the vehicle's object.
/// They carry no colliders: the vehicle's own object holds its one collider.
class VehicleShapes
{
public:
    /// A box of `size` metres centred at `centre` (vehicle axes).
    static void Box(engine::Engine& engine, engine::SceneObject& vehicle, const char* name,
                    engine::Vector3 centre, engine::Vector3 size, engine::Color color);
    /// A pair of wheels of `radius` metres, `halfTrack` metres either side of the centre line, with
    /// their hubs at `hubHeight` and `z` (vehicle axes).
    static void WheelPair(engine::Engine& engine, engine::SceneObject& vehicle, float z, float halfTrack,
                          float hubHeight, float radius);
};

} // namespace content
