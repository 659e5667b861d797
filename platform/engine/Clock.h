#pragma once

#include <chrono>
#include <cstdint>

namespace engine
{

/// Where real time comes from. The engine asks it once per frame for the real seconds that passed.
class Clock
{
public:
    virtual ~Clock() = default;
    /// Real seconds since the previous call (the first call: since construction).
    virtual double NextFrameSeconds() = 0;
    /// Wall-clock milliseconds since 1970.
    virtual std::int64_t WallMilliseconds() const = 0;
};

/// Advances exactly by a fixed step each frame: tests and the headless runner are reproducible.
class SimulatedClock final : public Clock
{
public:
    /// `step` seconds per frame (1/60 by default); wall time starts at `wallStartMs`.
    explicit SimulatedClock(double step = 1.0 / 60.0, std::int64_t wallStartMs = 1'767'225'600'000)
        : m_step(step), m_wallStartMs(wallStartMs)
    {
    }
    double NextFrameSeconds() override
    {
        m_elapsed += m_step;
        return m_step;
    }
    std::int64_t WallMilliseconds() const override
    {
        return m_wallStartMs + static_cast<std::int64_t>(m_elapsed * 1000.0);
    }
    double Step() const { return m_step; }

private:
    double m_step;
    std::int64_t m_wallStartMs;
    double m_elapsed = 0.0;
};

/// The machine's clocks, for the windowed game.
class SystemClock final : public Clock
{
public:
    SystemClock() : m_last(std::chrono::steady_clock::now()) {}
    double NextFrameSeconds() override
    {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - m_last).count();
        m_last = now;
        return seconds;
    }
    std::int64_t WallMilliseconds() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

private:
    std::chrono::steady_clock::time_point m_last;
};

/// The frame's view of time. Game time is scaled by the time scale; real time is not.
struct FrameTime
{
    double gameTime = 0.0;      ///< seconds of game time since start
    float deltaTime = 0.0f;     ///< game seconds of this frame
    double realTime = 0.0;      ///< real seconds since start
    float realDeltaTime = 0.0f; ///< real seconds of this frame
    std::uint64_t frameCount = 0;
    float timeScale = 1.0f;               ///< 0 freezes game time; never negative
    float fixedStep = 1.0f / 60.0f;       ///< seconds of one physics step
    float maximumDeltaTime = 1.0f / 3.0f; ///< a longer real frame counts as this much game time
};

} // namespace engine
