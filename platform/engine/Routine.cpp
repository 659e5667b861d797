/*
 * Ends a throwing coroutine with a log entry, and stamps each new wait with its kind, its starting
 * frame and, for timed kinds, the clock reading that ends it.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <exception>

namespace engine
{

void Routine::promise_type::unhandled_exception()
{
    // A failing routine ends; the failure is logged and never reaches the component's caller.
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        Log::Error(std::string("A routine failed: ") + e.what());
    }
    catch (...)
    {
        Log::Error("A routine failed");
    }
}

namespace detail
{
void BeginWait(Routine::promise_type& promise, WaitKind kind, double seconds)
{
    const Engine* engine = promise.engine;
    promise.wait = kind;
    promise.waitFrame = engine ? engine->Time().frameCount : 0;
    promise.until = 0.0;
    if (!engine)
        return;
    // A 2 second GameTime wait begun at game time 10.0 stores until = 12.0. The frame-based kinds
    // keep 0.0 because no clock ends them.
    if (kind == WaitKind::GameTime)
        promise.until = engine->Time().gameTime + seconds;
    else if (kind == WaitKind::RealTime)
        promise.until = engine->Time().realTime + seconds;
}
} // namespace detail

} // namespace engine
