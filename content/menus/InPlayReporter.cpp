/*
 * Passes this component's enabled state on to the mobile services as an in-play flag; without a
 * services object it does nothing.
 */
#include "content/menus/InPlayReporter.h"

#include "platform/mobile/MobileServices.h"

namespace content
{

void InPlayReporter::OnEnabled()
{
    if (auto* ads = engine::mobile::MobileServices::Find())
        ads->SetInPlay(true);
}

void InPlayReporter::OnDisabled()
{
    if (auto* ads = engine::mobile::MobileServices::Find())
        ads->SetInPlay(false);
}

} // namespace content
