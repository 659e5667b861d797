#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine::vehicle
{

/// How a tank fills and how fast an engine empties it.
struct FuelSettings
{
    float capacity = 100.0f;           ///< units in a full tank, > 0; a new tank starts full
    float perSecondAtFullLoad = 0.25f; ///< units burnt per second at engine load 1
    float perKilometre = 3.0f;         ///< units burnt per kilometre travelled
};

/// The truck's fuel. Burning depends on engine load and distance, so a parked truck with the
/// throttle released burns nothing. When the tank reaches empty the out-of-fuel listeners hear it
/// once; a refill above 0 arms the notification again.
class FuelTank
{
public:
    using Listener = std::function<void()>;

    /// A full tank.
    explicit FuelTank(const FuelSettings& settings = {});

    /// Fuel in the tank, in units (0 .. capacity, more after a direct refill).
    float amount() const { return m_amount; }
    /// Sets the fuel directly; values above the capacity are kept, negative ones become 0.
    void amount(float value);
    /// Units in a full tank.
    float Capacity() const { return m_settings.capacity; }
    /// Whether no fuel is left; an empty tank gives the engine nothing to pull with.
    bool IsEmpty() const { return m_amount <= 0.0f; }

    /// Burns fuel for `seconds` at `engineLoad` (0..1) over `metres` travelled, and raises the
    /// out-of-fuel notification when the tank is empty and the notification is armed.
    void Burn(float engineLoad, float metres, float seconds);

    /// Adds a listener for the out-of-fuel notification; returns an id for `RemoveOutOfFuelListener`.
    int AddOutOfFuelListener(Listener listener);
    /// Removes a listener; unknown ids are ignored.
    void RemoveOutOfFuelListener(int id);

private:
    void Notify();

    FuelSettings m_settings;
    float m_amount = 0.0f;
    bool m_armed = true;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextListenerId = 1;
};

} // namespace engine::vehicle
