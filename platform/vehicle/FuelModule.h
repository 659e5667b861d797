#pragma once

#include "platform/engine/Component.h"
#include "platform/vehicle/FuelTank.h"

#include <functional>

namespace engine::vehicle
{

/// The fuel module of a vehicle: a component around its tank. The vehicle's controller burns from
/// it while driving (more with engine load and distance, nothing while parked); menus and gauges
/// read and write `amount` directly. The out-of-fuel notification is raised once each time the
/// tank reaches empty; a refill above 0 arms it again.
class FuelModule : public Component
{
public:
    explicit FuelModule(const FuelSettings& settings = {}) : m_tank(settings) {}

    /// Fuel in the tank, in units.
    float amount() const { return m_tank.amount(); }
    /// Sets the fuel directly (a refill may go above the capacity; negative values become 0).
    void amount(float value) { m_tank.amount(value); }
    /// Units in a full tank.
    float Capacity() const { return m_tank.Capacity(); }

    /// Adds a handler of the out-of-fuel notification; returns an id for RemoveOutOfFuelListener.
    int AddOutOfFuelListener(std::function<void()> listener)
    {
        return m_tank.AddOutOfFuelListener(std::move(listener));
    }
    /// Removes a handler; unknown ids are ignored.
    void RemoveOutOfFuelListener(int id) { m_tank.RemoveOutOfFuelListener(id); }

    /// The tank itself, for the controller that burns from it and for the out-of-fuel listeners.
    FuelTank& Tank() { return m_tank; }
    const FuelTank& Tank() const { return m_tank; }

private:
    FuelTank m_tank;
};

} // namespace engine::vehicle
