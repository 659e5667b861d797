/*
 * Starts a routine that waits one second, then looks the container up by name and destroys it.
 */
#include "gameplay/DestroySkids.h"

#include "platform/engine/Engine.h"

void DestroySkids::OnFirstActive()
{
    StartRoutine(DestroyContainerAfterDelay());
}

// Being static, the routine has no component to ask, so it gets the engine by awaiting it.
engine::Routine DestroySkids::DestroyContainerAfterDelay()
{
    co_await engine::WaitSeconds(1.0);
    engine::Engine& engine = co_await engine::RoutineEngine();
    if (engine::SceneObject* container = engine.FindObject("SkidContainer"))
        engine.Destroy(container);
}
