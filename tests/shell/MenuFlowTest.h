#pragma once

#include "ads/AdsManager.h"
#include "platform/engine/Log.h"
#include "platform/mobile/MobileServices.h"
#include "platform/vehicle/FuelModule.h"
#include "shell/GameManager.h"
#include "shell/LevelLoader.h"
#include "shell/QuitMenu.h"
#include "shell/ShellTest.h"
#include "shell/TransitionFader.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace shell_test
{

/// The whole game around the menus: splash, a main menu scene holding the facade, the menu manager
/// and the game manager, two levels and free roam with a truck, and the simulated ad network.
/// Every advertisement request is recorded with the menu on top and the time scale at that moment,
/// so tests can see in which order a handler did its steps.
class MenuFlowTest : public ShellTest
{
protected:
    static constexpr int kFramesPerSecond = 60;

    MenuFlowTest()
        : m_previousSink(
              engine::Log::SetSink([this](engine::LogLevel l, std::string_view t) { Record(l, t); }))
    {
    }
    ~MenuFlowTest() override { engine::Log::SetSink(m_previousSink); }

    /// Template of the quit confirmation.
    std::shared_ptr<const engine::Template> quitTemplate =
        engine::MakeTemplate("QuitMenu",
                             [](engine::Engine& e)
                             {
                                 engine::SceneObject* o = e.CreateObject("QuitMenu");
                                 o->AddComponent<Quillmar::UI::QuitMenu>();
                                 return o;
                             });
    /// Template of the level complete menu's transition.
    std::shared_ptr<const engine::Template> transitionTemplate =
        engine::MakeTemplate("Transition",
                             [](engine::Engine& e)
                             {
                                 engine::SceneObject* o = e.CreateObject("Transition");
                                 o->AddComponent<Quillmar::UI::TransitionFader>();
                                 return o;
                             });

    /// Times each scene was built.
    std::map<std::string, int> builds;
    /// Every ads request as "<kind>@<menu on top>@<time scale>", kind one of banner, interstitial,
    /// rewarded.
    std::vector<std::string> requests;

    /// Fills the build list and loads the main menu scene, as the splash does; runs the first frame
    /// in it so that the shown menus are active.
    void StartGame()
    {
        auto& scenes = E().Scenes();
        scenes.AddToBuildList("Splash", Counted("Splash", {}));
        scenes.AddToBuildList("Main_Menu",
                              Counted("Main_Menu", [this](engine::Engine& e) { BuildMainMenuScene(e); }));
        scenes.AddToBuildList("Level1", Counted("Level1", BuildTruck));
        scenes.AddToBuildList("Level2", Counted("Level2", BuildTruck));
        scenes.AddToBuildList("FreeRoam", Counted("FreeRoam", BuildTruck));
        EnterScene(1);
        E().Step();
        if (auto* complete = Quillmar::UI::LevelCompleteMenu::Instance())
            complete->transitionFaderTemplate =
                engine::TemplateRef<Quillmar::UI::TransitionFader>(transitionTemplate);
    }

    /// From the main menu through mode and level select into Level1, as the player does (the level
    /// button's loading binding is stood in for by a direct load).
    void StartLevel()
    {
        StartGame();
        Quillmar::UI::MainMenu::Instance()->OnPlayPressed();
        Quillmar::UI::MissionSelectModeMenu::Instance()->OnMissionModeSelect();
        Quillmar::UI::LevelSelectMenu::Instance()->OnLevelPressed("Level1");
        Quillmar::UI::LevelLoader::LoadLevel(std::string("Level1"));
        E().Step();
        E().Step();
        m_levelBase = StackNames().size() - 1;
        requests.clear();
    }

    /// The stack from the in-game menu the level started with upwards.
    std::vector<std::string> LevelStack() const
    {
        const std::vector<std::string> all = StackNames();
        return all.size() > m_levelBase
                   ? std::vector<std::string>(all.begin() + static_cast<long>(m_levelBase), all.end())
                   : std::vector<std::string>{};
    }

    /// Shows every menu once and hides it again, so that no first activation is left to run.
    void ShowEveryMenuOnce()
    {
        using namespace Quillmar::UI;
        auto once = [this](auto open)
        {
            open();
            E().Step();
            MenuManager::Instance()->CloseMenu();
        };
        once([] { SettingsMenu::Open(); });
        once([] { LevelSelectMenu::Open(); });
        once([] { GameMenu::Open(); });
        once([] { PauseMenu::Open(); });
        once([] { LevelCompleteMenu::Open(); });
        once([] { LevelLoseMenu::Open(); });
        once([] { MissionSelectModeMenu::Open(); });
        once([] { MessageMenu::Open(); });
        once([] { FuelMenu::Open(); });
    }

    engine::mobile::MobileServices& Services() { return *engine::mobile::MobileServices::Get(); }
    void SetAdsReady(bool ready)
    {
        Services().SetInterstitialReady(ready);
        Services().SetRewardedReady(ready);
    }
    void Seconds(double seconds) { E().StepFrames(static_cast<int>(seconds * kFramesPerSecond + 0.5)); }
    std::string ActiveScene() { return E().Scenes().ActiveScene().Name(); }
    /// The fuel module of the truck in the active scene, or null.
    engine::vehicle::FuelModule* Truck() { return E().FindComponent<engine::vehicle::FuelModule>(); }

    /// Units in the test truck's tank: less than a reward, to show the reward is not clamped.
    static constexpr float kTruckCapacity = 60.0f;

    /// A truck: a root with the fuel module and a collider child tagged "Vehicle".
    static void BuildTruck(engine::Engine& e)
    {
        engine::SceneObject* truck = e.CreateObject("Truck");
        engine::vehicle::FuelSettings tank;
        tank.capacity = kTruckCapacity;
        truck->AddComponent<engine::vehicle::FuelModule>(tank)->amount(40.0f);
        e.CreateObject("Body", truck)->SetTag("Vehicle");
    }

private:
    std::function<void(engine::Engine&)> Counted(std::string name, std::function<void(engine::Engine&)> build)
    {
        return [this, name, build](engine::Engine& e)
        {
            ++builds[name];
            if (build)
                build(e);
        };
    }

    void BuildMainMenuScene(engine::Engine& e)
    {
        e.CreateObject("AdsManager")->AddComponent<Quillmar::Ads::AdsManager>();
        e.Instantiate(*ManagerTemplate([this](Quillmar::UI::MenuManager& m) { templates.AssignAll(m); }));
        auto* game = e.CreateObject("GameManager")->AddComponent<Quillmar::UI::GameManager>();
        game->quitMenu = engine::TemplateRef<Quillmar::UI::QuitMenu>(quitTemplate);
    }

    void Record(engine::LogLevel level, std::string_view text)
    {
        const char* kind = text == "Ads: interstitial requested"            ? "interstitial"
                           : text == "Ads: rewarded requested"              ? "rewarded"
                           : text.starts_with("Ads: banner requested (top") ? "banner"
                                                                            : nullptr;
        if (kind)
        {
            const std::vector<std::string> stack = StackNames();
            char scale[16];
            std::snprintf(scale, sizeof scale, "%g", static_cast<double>(E().TimeScale()));
            requests.push_back(std::string(kind) + "@" + (stack.empty() ? "-" : stack.back()) + "@" + scale);
        }
        if (m_previousSink)
            m_previousSink(level, text);
    }

    engine::Log::Sink m_previousSink;
    std::size_t m_levelBase = 0;
};

} // namespace shell_test
