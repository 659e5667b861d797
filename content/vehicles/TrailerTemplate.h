#pragma once

#include "platform/engine/Template.h"

#include <memory>

namespace content
{

/// A centre-axle trailer standing on its parking brake until a truck's hitch couples it. It is
/// not tagged "Vehicle": the game finds the player's truck by that tag and takes the first object
/// that carries it, which must never be the trailer.
class TrailerTemplate
{
public:
    /// The trailer object's name.
    static constexpr const char* kName = "Trailer";
    /// Metres from the box centre (the object's position) down to level ground at rest.
    static constexpr float kRideHeight = 1.78f;

    /// The trailer template, shared by every level that uses it.
    static std::shared_ptr<const engine::Template> Get();
};

} // namespace content
