#pragma once

#include "ads/AdsManager.h"
#include "platform/engine/Engine.h"
#include "platform/mobile/MobileServices.h"
#include "shell/FuelMenu.h"
#include "shell/GameMenu.h"
#include "shell/LevelCompleteMenu.h"
#include "shell/LevelLoseMenu.h"
#include "shell/MenuManager.h"
#include "support/EngineTest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gameplay_test
{

/// Template of a menu of class T on an object named `name`.
template <class T> engine::TemplateRef<T> MenuTemplate(const std::string& name)
{
    return engine::TemplateRef<T>(engine::MakeTemplate(name,
                                                       [name](engine::Engine& e)
                                                       {
                                                           engine::SceneObject* o = e.CreateObject(name);
                                                           o->AddComponent<T>();
                                                           return o;
                                                       }));
}

/// A template whose root object `name` is filled by `build` (components and children added there
/// run their creation handlers only once the copy goes live, with their fields already set).
inline std::shared_ptr<const engine::Template> ObjectTemplate(const std::string& name,
                                                              std::function<void(engine::SceneObject&)> build)
{
    return engine::MakeTemplate(name,
                                [name, build](engine::Engine& e)
                                {
                                    engine::SceneObject* o = e.CreateObject(name);
                                    build(*o);
                                    return o;
                                });
}

/// Engine fixture for the game's scene components: the in-game menus on a live menu manager, the
/// ads facade on a simulated network, and frames counted in seconds.
class GameplayTest : public testing_support::EngineTest
{
protected:
    static constexpr int kFramesPerSecond = 60;

    /// Steps whole frames for `seconds` of the simulated clock.
    void Seconds(double seconds) { E().StepFrames(static_cast<int>(seconds * kFramesPerSecond + 0.5)); }

    /// A menu manager whose stack starts with the in-game menu, with the level complete, level lose
    /// and fuel menus hidden beside it.
    void StartMenus()
    {
        auto managerTemplate =
            engine::MakeTemplate("MenuManager",
                                 [](engine::Engine& e)
                                 {
                                     engine::SceneObject* o = e.CreateObject("MenuManager");
                                     auto* m = o->AddComponent<Quillmar::UI::MenuManager>();
                                     m->gameMenuTemplate = MenuTemplate<Quillmar::UI::GameMenu>("GameMenu");
                                     m->levelCompleteMenuTemplate =
                                         MenuTemplate<Quillmar::UI::LevelCompleteMenu>("LevelCompleteMenu");
                                     m->levelLoseMenuTemplate =
                                         MenuTemplate<Quillmar::UI::LevelLoseMenu>("LevelLoseMenu");
                                     m->fuelMenuTemplate = MenuTemplate<Quillmar::UI::FuelMenu>("FuelMenu");
                                     return o;
                                 });
        E().Instantiate(*managerTemplate);
        Quillmar::UI::GameMenu::Open();
    }

    /// Object names of the stacked menus, bottom first.
    static std::vector<std::string> StackNames()
    {
        std::vector<std::string> names;
        if (auto* m = Quillmar::UI::MenuManager::Instance())
            for (const auto& entry : m->MenuStack())
                names.push_back(entry ? entry->Object().Name() : "<gone>");
        return names;
    }

    /// The ads facade on a network whose interstitials are always ready.
    Quillmar::Ads::AdsManager* StartAds()
    {
        auto* ads = Make("AdsManager")->AddComponent<Quillmar::Ads::AdsManager>();
        Services().SetInterstitialReady(true);
        return ads;
    }
    static engine::mobile::MobileServices& Services() { return *engine::mobile::MobileServices::Get(); }
    static int InterstitialRequests() { return Services().Counts().interstitialRequests; }
    static int RewardedRequests() { return Services().Counts().rewardedRequests; }
};

using Names = std::vector<std::string>;

} // namespace gameplay_test
