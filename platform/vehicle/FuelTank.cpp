/*
 * Tracks the fuel left, burns it by load, time and distance, and tells listeners when it runs out.
 * The constructor makes the settings usable and fills the tank. Burn raises the notification only
 * while m_armed is set and then clears it; setting an amount above 0 sets it again.
 */
#include "platform/vehicle/FuelTank.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::vehicle
{

FuelTank::FuelTank(const FuelSettings& settings) : m_settings(settings)
{
    // Written as a negated comparison so that NaN is caught too.
    if (!(m_settings.capacity > 0) || !std::isfinite(m_settings.capacity))
    {
        Log::Warning("Fuel tank: the capacity must be positive; using 100");
        m_settings.capacity = 100.0f;
    }
    // A negative rate would add fuel while burning, so it becomes 0, as does one that is not
    // finite.
    m_settings.perSecondAtFullLoad =
        std::isfinite(m_settings.perSecondAtFullLoad) ? std::max(0.0f, m_settings.perSecondAtFullLoad) : 0.0f;
    m_settings.perKilometre =
        std::isfinite(m_settings.perKilometre) ? std::max(0.0f, m_settings.perKilometre) : 0.0f;
    m_amount = m_settings.capacity;
}

void FuelTank::amount(float value)
{
    if (!std::isfinite(value))
    {
        Log::Warning("Fuel tank: the amount was not changed, the new value is not a number");
        return;
    }
    // Setting 0 here notifies nobody; if the tank is still armed, the next Burn does, even when it
    // burns nothing.
    m_amount = std::max(0.0f, value);
    if (m_amount > 0.0f)
        m_armed = true;
}

void FuelTank::Burn(float engineLoad, float metres, float seconds)
{
    const float load = std::isfinite(engineLoad) ? std::clamp(engineLoad, 0.0f, 1.0f) : 0.0f;
    const float distance = std::isfinite(metres) ? std::max(0.0f, metres) : 0.0f;
    const float time = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    // The factor 0.001 turns metres into kilometres. With rates of 0.5 per second and 0.2 per
    // kilometre, half load for 2 s over 500 m burns 0.5 + 0.1 = 0.6.
    const float burnt =
        m_settings.perSecondAtFullLoad * load * time + m_settings.perKilometre * distance * 0.001f;
    m_amount = std::max(0.0f, m_amount - burnt);
    if (m_amount <= 0.0f && m_armed)
    {
        // Disarmed before notifying, so that a listener's refill can arm the tank again without
        // being overwritten afterwards.
        m_armed = false;
        Notify();
    }
}

int FuelTank::AddOutOfFuelListener(Listener listener)
{
    const int id = m_nextListenerId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void FuelTank::RemoveOutOfFuelListener(int id)
{
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void FuelTank::Notify()
{
    // A listener may add or remove listeners (or refill the tank); it works on a copy so the loop
    // below never walks a list that changes under it.
    const auto listeners = m_listeners;
    // A listener removed during this round is still called, and one added waits for the next.
    // Empty functions are skipped because calling one throws.
    for (const auto& [id, listener] : listeners)
        if (listener)
            listener();
}

} // namespace engine::vehicle
