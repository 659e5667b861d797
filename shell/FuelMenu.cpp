#include "shell/FuelMenu.h"

#include "ads/AdsManager.h"
#include "platform/engine/Engine.h"
#include "shell/GameMenu.h"
#include "shell/LevelLoader.h"
#include "shell/MainMenu.h"

namespace Quillmar::UI
{

using Ads::AdsManager;
using engine::vehicle::FuelModule;

engine::vehicle::FuelModule* FuelMenu::FindTruckFuelModule()
{
    engine::Engine* e = engine::Engine::Current();
    engine::SceneObject* truck = e ? e->FindWithTag(kVehicleTag) : nullptr;
    // The tag sits on the truck's collider objects; the module may be on the truck's root above.
    return truck ? truck->GetComponentInParent<FuelModule>() : nullptr;
}

void FuelMenu::OnFirstActive()
{
    _fuelModuleWrapper = FindTruckFuelModule();
}

void FuelMenu::OnEnabled()
{
    // The listeners hold a weak reference: a notification may outlive this menu's object.
    const engine::Ref<FuelMenu> self(this);
    m_completedListener = AdsManager::AddRewardedCompletedListener(
        [self](const std::string& network, const std::string& placement)
        {
            if (FuelMenu* menu = self.Get())
                menu->OnRewardedCompleted(network, placement);
        });
    m_skippedListener = AdsManager::AddRewardedSkippedListener(
        [self](const std::string& network, const std::string& placement)
        {
            if (FuelMenu* menu = self.Get())
                menu->OnRewardedSkipped(network, placement);
        });
}

void FuelMenu::OnDisabled()
{
    AdsManager::RemoveRewardedListener(m_completedListener);
    AdsManager::RemoveRewardedListener(m_skippedListener);
    m_completedListener = 0;
    m_skippedListener = 0;
}

void FuelMenu::OnGetFuelPressed()
{
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowRewardedVideoAds();
}

void FuelMenu::OnRewardedCompleted(const std::string& /*network*/, const std::string& /*placement*/)
{
    WriteFuel(kRewardFuel);
    GameMenu::Open();
}

void FuelMenu::OnRewardedSkipped(const std::string& /*network*/, const std::string& /*placement*/)
{
    WriteFuel(0.0f);
}

void FuelMenu::WriteFuel(float amount)
{
    // A later scene brings a new truck; the module of the old one reads empty by then.
    if (!_fuelModuleWrapper)
        _fuelModuleWrapper = FindTruckFuelModule();
    if (FuelModule* module = _fuelModuleWrapper.Get())
        module->amount(amount);
}

void FuelMenu::OnMainMenuPressed()
{
    GetEngine().SetTimeScale(1.0f);
    LevelLoader::LoadMainMenuLevel();
    MainMenu::Open();
}

void FuelMenu::OnRestartPressed()
{
    engine::Engine& e = GetEngine();
    e.SetTimeScale(1.0f);
    e.Scenes().Load(e.Scenes().ActiveScene().Name());
    OnBackPressed();
}

} // namespace Quillmar::UI
