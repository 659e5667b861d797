/*
 * Polls the keyboard every frame and logs when Space goes down.
 */
#include "gameplay/Test.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

void Test::OnFrame()
{
    if (GetEngine().GetInput().GetKeyDown(engine::KeyCode::Space))
        engine::Log::Info("Space Pressed !!");
}
