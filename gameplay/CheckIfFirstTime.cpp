/*
 * Shows the panel only while "FirstTime" is absent; the key's presence counts, not its value, and
 * without a panel the key is not written.
 */
#include "gameplay/CheckIfFirstTime.h"

#include "platform/engine/Engine.h"

void CheckIfFirstTime::OnCreated()
{
    engine::SceneObject* panel = inGameAds.Get();
    if (!panel)
        return;
    panel->SetActive(false);
    engine::StoredSettings& settings = GetEngine().Settings();
    if (!settings.HasKey("FirstTime"))
    {
        panel->SetActive(true);
        settings.SetInt("FirstTime", 1);
    }
}
