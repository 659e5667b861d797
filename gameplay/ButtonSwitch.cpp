/*
 * Each press swaps the two faces, stores the chosen control type and then requests an
 * interstitial. The stored number is what ControllerManager reads when it first becomes active, so
 * a press does not change a control already set up.
 */
#include "gameplay/ButtonSwitch.h"

#include "ads/AdsManager.h"
#include "gameplay/SetShown.h"
#include "platform/engine/Engine.h"

void ButtonSwitch::OnFirstActive()
{
    // Only the off face is touched here, and the stored choice is not read back.
    gameplay::SetShown(buttonOFF, false);
}

void ButtonSwitch::SwitchOn()
{
    index = 1;
    gameplay::SetShown(buttonON, false);
    gameplay::SetShown(buttonOFF, true);
    // The name says steering wheel, but the value stored is the one just chosen: 1, the buttons.
    SetControlTypeToSteeringWheel(index);
    // The ad request is skipped when there is no ads manager; the choice is already stored by
    // then.
    if (auto* ads = Quillmar::Ads::AdsManager::Instance())
        ads->ShowInterstitisalAds();
}

void ButtonSwitch::SwitchOff()
{
    index = 0;
    gameplay::SetShown(buttonON, true);
    gameplay::SetShown(buttonOFF, false);
    SetControlTypeToButton(index);
    if (auto* ads = Quillmar::Ads::AdsManager::Instance())
        ads->ShowInterstitisalAds();
}

void ButtonSwitch::SetControlTypeToSteeringWheel(int controlIndex)
{
    StoreControlType(controlIndex);
}

void ButtonSwitch::SetControlTypeToButton(int controlIndex)
{
    StoreControlType(controlIndex);
}

void ButtonSwitch::StoreControlType(int controlIndex)
{
    GetEngine().Settings().SetInt("ControlManager", controlIndex);
}
