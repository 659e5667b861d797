#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine
{

class Engine;

/// What a suspended routine waits for.
enum class WaitKind
{
    None,       ///< runs again in the next routine pass
    GameTime,   ///< until game time reaches `until` (stands still at time scale 0)
    RealTime,   ///< until real time reaches `until`
    NextFrame,  ///< the next frame's routine pass
    EndOfFrame, ///< the end of the current frame, after rendering
};

/// A timed sequence written as a C++20 coroutine. It does nothing until a component starts it
/// (Component::StartRoutine); from then on it belongs to that component. Parameters are taken by
/// value, and a capturing lambda must not be a routine (its captures die before the routine does).
class Routine
{
public:
    struct promise_type
    {
        WaitKind wait = WaitKind::None;
        double until = 0.0;          ///< seconds on the clock named by `wait`
        std::uint64_t waitFrame = 0; ///< frame in which the wait began; a routine never resumes twice in it
        Engine* engine = nullptr;    ///< the engine that started it; its clocks time the waits

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            if (m_handle)
                m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine()
    {
        if (m_handle)
            m_handle.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool Valid() const { return static_cast<bool>(m_handle); }
    /// Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    Handle m_handle;
};

namespace detail
{
/// Fills the promise's wait from the clocks of the engine that started the routine.
void BeginWait(Routine::promise_type& promise, WaitKind kind, double seconds);

struct WaitAwaiter
{
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { BeginWait(h.promise(), kind, seconds); }
    void await_resume() const noexcept {}
};

struct EngineAwaiter
{
    Engine* engine = nullptr;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) noexcept
    {
        engine = h.promise().engine;
        return false; // reads the promise and goes on at once
    }
    Engine& await_resume() const noexcept { return *engine; }
};
} // namespace detail

/// The engine that started this routine, for routines that are static functions:
/// `Engine& e = co_await RoutineEngine();`. Does not wait.
inline detail::EngineAwaiter RoutineEngine()
{
    return {};
}

/// Waits `seconds` of game time (scaled; stands still at time scale 0).
inline detail::WaitAwaiter WaitSeconds(double seconds)
{
    return {WaitKind::GameTime, seconds};
}
/// Waits `seconds` of real time, whatever the time scale.
inline detail::WaitAwaiter WaitRealSeconds(double seconds)
{
    return {WaitKind::RealTime, seconds};
}
/// Waits until the next frame.
inline detail::WaitAwaiter WaitNextFrame()
{
    return {WaitKind::NextFrame, 0.0};
}
/// Waits until the end of this frame, after rendering.
inline detail::WaitAwaiter WaitEndOfFrame()
{
    return {WaitKind::EndOfFrame, 0.0};
}

/// Identifies a started routine so that its owner can stop it; 0 is "none".
using RoutineId = std::uint64_t;

} // namespace engine
