#include "gameplay/InGameAdHandler.h"

#include "platform/engine/Engine.h"
#include "shell/BuildSettings.h"

void InGameAdHandler::OnCrossPressed()
{
    GetEngine().Destroy(&Object());
}

void InGameAdHandler::OnGetItOnGooglePlayPresed()
{
    // The same page the menus' rate buttons open.
    GetEngine().App().OpenUrl(Quillmar::UI::BuildSettings::Get().webLinks.rateUsUrl);
}
