#pragma once

#include "platform/engine/Template.h"

#include <memory>

namespace content
{

/// The player's truck: a heavy six-wheeled truck tagged "Vehicle" with its driving model, input
/// handler, fuel module (whose out-of-fuel notification opens the fuel menu through the fuel
/// gauge manager), trailer hitch, skid marks and the coupling of a trailer waiting at the start.
class TruckTemplate
{
public:
    /// The truck object's name.
    static constexpr const char* kName = "Truck";
    /// Metres from the chassis box centre (the object's position) down to level ground at rest.
    static constexpr float kRideHeight = 1.75f;
    /// Metres behind the chassis box centre at which a trailer's centre stands when its coupling
    /// point meets the truck's hitch.
    static constexpr float kTrailerOffset = 9.05f;

    /// A truck whose tank holds `startFuel` units at the start (the tank's capacity is 100).
    static std::shared_ptr<const engine::Template> Make(float startFuel = 100.0f);
};

} // namespace content
