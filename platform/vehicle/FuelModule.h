#pragma once

#include "platform/engine/Component.h"
#include "platform/vehicle/FuelTank.h"

namespace engine::vehicle
{

/// The fuel module of a vehicle: a component around its tank. The vehicle's controller burns from
/// it while driving; menus and gauges read and write `amount` directly.
class FuelModule : public Component
{
public:
    explicit FuelModule(const FuelSettings& settings = {}) : m_tank(settings) {}

    /// Fuel in the tank, in units.
    float amount() const { return m_tank.amount(); }
    /// Sets the fuel directly (a refill may go above the capacity; negative values become 0).
    void amount(float value) { m_tank.amount(value); }

    /// The tank itself, for the controller that burns from it and for the out-of-fuel listeners.
    FuelTank& Tank() { return m_tank; }
    const FuelTank& Tank() const { return m_tank; }

private:
    FuelTank m_tank;
};

} // namespace engine::vehicle
