/*
 * Requests 60 frames per second when the component first becomes active.
 */
#include "gameplay/TargetFrameRate.h"

#include "platform/engine/Engine.h"

void TargetFrameRate::OnFirstActive()
{
    GetEngine().App().SetTargetFrameRate(60);
}
