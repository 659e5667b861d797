/*
 * Sets the application's frame rate target once, at first activation.
 */
#include "gameplay/KeepFPS.h"

#include "platform/engine/Engine.h"

void KeepFPS::OnFirstActive()
{
    GetEngine().App().SetTargetFrameRate(60);
}
