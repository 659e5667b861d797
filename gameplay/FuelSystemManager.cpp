#include "gameplay/FuelSystemManager.h"

#include "ads/AdsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerLocale.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/FuelModule.h"
#include "shell/FuelMenu.h"
#include "shell/LevelLoader.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace
{
/// Nearest integer, halves to the even neighbour, whatever the floating-point rounding mode.
double RoundHalfToEven(double value)
{
    const double nearest = std::round(value); // halves away from zero
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return nearest;
}

/// Seconds of game time the gauge waits for the in-game screen to exist.
constexpr double kGaugeLookupDelay = 4.5;
} // namespace

void FuelSystemManager::OnFirstActive()
{
    StartRoutine(FindGaugeAfterDelay());
    _fuelModuleWrapper = Object().GetComponent<engine::vehicle::FuelModule>();
}

// Owned by this component, so it ends with it: `this` is alive whenever the routine resumes.
engine::Routine FuelSystemManager::FindGaugeAfterDelay()
{
    co_await engine::WaitSeconds(kGaugeLookupDelay);
    if (engine::SceneObject* gauge = GetEngine().FindWithTag("GameController"))
        _fuelSlider = gauge->GetComponentInChildren<engine::ui::Slider>();
    if (engine::SceneObject* gauge = GetEngine().FindWithTag("GameController"))
        _fuelText = gauge->GetComponentInChildren<engine::ui::Text>();
}

void FuelSystemManager::OnFrame()
{
    engine::ui::Slider* slider = _fuelSlider.Get();
    engine::ui::Text* text = _fuelText.Get();
    engine::vehicle::FuelModule* fuel = _fuelModuleWrapper.Get();
    // A truck without a fuel module has nothing to show; the gauge stays as it is.
    if (!slider || !text || !fuel)
        return;
    slider->SetValue(fuel->amount());
    text->SetText(GaugeText(fuel->amount()));
}

std::string FuelSystemManager::GaugeText(float amount)
{
    // Adding 0 turns a rounded -0 into 0, so a tank just below half a unit never shows "-0".
    const double rounded = RoundHalfToEven(amount) + 0.0;
    std::ostringstream out;
    out.imbue(engine::PlayerLocale::Get());
    out << std::fixed << std::setprecision(0) << rounded;
    return out.str();
}

void FuelSystemManager::HandleOnOutOfFuel()
{
    Quillmar::UI::FuelMenu::Open();
}

void FuelSystemManager::GetFuel()
{
    if (auto* ads = Quillmar::Ads::AdsManager::Instance())
        ads->ShowRewardedVideoAds();
}

void FuelSystemManager::OnMainMenuPressed()
{
    Quillmar::UI::LevelLoader::LoadMainMenuLevel();
}

void FuelSystemManager::OnRestartPressed() {}
