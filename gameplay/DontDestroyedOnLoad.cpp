#include "gameplay/DontDestroyedOnLoad.h"

#include "platform/engine/Engine.h"

void DontDestroyedOnLoad::OnCreated()
{
    // Keeping works on a whole tree from its root, so the object leaves its parent first: only it
    // (and its children) should outlive the scene, not whatever it was placed under.
    Object().SetParent(nullptr);
    GetEngine().KeepAcrossLoads(&Object());
}
