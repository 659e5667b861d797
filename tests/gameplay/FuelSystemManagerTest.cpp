/*
 * Tests the component that ties the truck's fuel tank to the on-screen gauge and to the fuel menu.
 * After 4.5 seconds of game time it looks once for the screen tagged "GameController", and from
 * then on copies the amount to the slider and its rounded value to the label. Separately, the
 * tank's out-of-fuel listener calls HandleOnOutOfFuel, which puts the fuel menu on the stack. The
 * order of set-up matters: the gauge has to exist before the wait ends, and the menus before the
 * tank runs dry.
 */
#include "gameplay/FuelSystemManager.h"

#include "gameplay/GameplayTest.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/FuelModule.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInputHandler.h"

using namespace gameplay_test;
using engine::SceneObject;

namespace
{
class FuelSystemManagerTest : public GameplayTest
{
protected:
    engine::vehicle::FuelModule* fuel = nullptr;
    FuelSystemManager* manager = nullptr;
    engine::ui::Slider* slider = nullptr;
    engine::ui::Text* text = nullptr;

    /// The truck with its fuel module and manager, the out-of-fuel notification bound as the truck
    /// template binds it.
    void StartTruck()
    {
        SceneObject* truck = Make("Truck");
        truck->SetTag("Vehicle");
        fuel = truck->AddComponent<engine::vehicle::FuelModule>();
        manager = truck->AddComponent<FuelSystemManager>();
        // The tank keeps the listener, so it captures a Ref that can be tested before the call
        // instead of a raw pointer to the manager.
        engine::Ref<FuelSystemManager> bound = manager;
        fuel->Tank().AddOutOfFuelListener(
            [bound]
            {
                if (bound)
                    bound->HandleOnOutOfFuel();
            });
    }

    /// The in-game screen: an object tagged "GameController" with the gauge's slider and label
    /// somewhere below it.
    void StartGauge(bool withSlider = true, bool withText = true)
    {
        SceneObject* screen = Make("InGameScreen");
        screen->SetTag("GameController");
        SceneObject* gauge = Make("FuelGauge", screen);
        if (withSlider)
        {
            slider = gauge->AddComponent<engine::ui::Slider>();
            slider->SetMaxValue(100.0f);
            // 42 and the label's "--" are values no test expects from the tank, so finding them
            // later means the gauge was not written to.
            slider->SetValue(42.0f);
        }
        if (withText)
        {
            text = Make("FuelText", gauge)->AddComponent<engine::ui::Text>();
            text->SetText("--");
        }
    }

    /// Burns the tank dry in one go.
    void RunDry() { fuel->Tank().Burn(1.0f, 1.0e6f, 1.0f); }
};
} // namespace

TEST_F(FuelSystemManagerTest, GaugeNumberRoundsHalvesToEven)
{
    struct Case
    {
        float amount;
        const char* shown;
    };
    // Rounding halves away from zero would turn 0.5 into 1 and 2.5 into 3, where the gauge shows 0
    // and 2. The -0.4 row also makes sure that a negative zero is shown as "0" and not "-0".
    const Case cases[] = {{0.5f, "0"},  {1.5f, "2"},     {2.5f, "2"},    {3.5f, "4"}, {-2.5f, "-2"},
                          {-0.4f, "0"}, {100.4f, "100"}, {99.6f, "100"}, {0.0f, "0"}, {7.49f, "7"}};
    for (const Case& c : cases)
        EXPECT_EQ(FuelSystemManager::GaugeText(c.amount), c.shown) << c.amount;
}

TEST_F(FuelSystemManagerTest, GaugeFollowsTheTankOnlyAfterFourAndAHalfGameSeconds)
{
    StartGauge();
    StartTruck();
    fuel->amount(1.5f);
    // 4.4 s is 264 frames at 60 per second, just short of the 270 that make 4.5 s. The 0.2 s below
    // adds 12 frames, which takes it past the wait.
    Seconds(4.4);
    EXPECT_EQ(text->GetText(), "--");
    EXPECT_FLOAT_EQ(slider->Value(), 42.0f);

    Seconds(0.2);
    EXPECT_EQ(text->GetText(), "2");
    EXPECT_FLOAT_EQ(slider->Value(), 1.5f); // the raw amount, not the rounded one

    // The gauge has been found by now, so a new amount shows after a single frame.
    fuel->amount(0.5f);
    E().Step();
    EXPECT_EQ(text->GetText(), "0");
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
}

TEST_F(FuelSystemManagerTest, PauseHoldsTheGaugeLookup)
{
    StartGauge();
    StartTruck();
    // Lets the manager start at normal speed, so that the pause falls inside its wait.
    E().Step();
    E().SetTimeScale(0.0f);
    // Six hundred frames run, but at time scale 0 they add no game time, so the lookup is still
    // due 4.5 s after play resumes.
    Seconds(10.0);
    EXPECT_EQ(text->GetText(), "--");
    E().SetTimeScale(1.0f);
    Seconds(4.6);
    EXPECT_EQ(text->GetText(), "100");
}

TEST_F(FuelSystemManagerTest, MissingGaugePartsLeaveTheGaugeAlone)
{
    // No "GameController" yet when the wait ends: a screen created later is never found.
    StartTruck();
    Seconds(5.0);
    StartGauge();
    Seconds(1.0);
    EXPECT_EQ(text->GetText(), "--");
    EXPECT_FLOAT_EQ(slider->Value(), 42.0f);
}

TEST_F(FuelSystemManagerTest, GaugeWithoutSliderShowsNoNumber)
{
    // The label is present here and still stays unwritten: the number depends on the slider having
    // been found too.
    StartGauge(false, true);
    StartTruck();
    Seconds(5.0);
    EXPECT_EQ(text->GetText(), "--");
}

TEST_F(FuelSystemManagerTest, EveryOutOfFuelNotificationOpensTheFuelMenuOnce)
{
    StartMenus();
    StartTruck();
    E().Step();
    // The burn is far larger than the tank, so one call empties it. The listener runs inside that
    // call, which is why the stack can be checked without a step.
    RunDry();
    EXPECT_EQ(StackNames(), (Names{"GameMenu", "FuelMenu"}));
    RunDry(); // still empty: the tank does not notify again
    Seconds(1.0);
    EXPECT_EQ(StackNames(), (Names{"GameMenu", "FuelMenu"}));

    fuel->amount(100.0f); // a refill arms the notification again
    RunDry();
    // Nothing closed the first fuel menu, so the second notification stacks another on top of it.
    EXPECT_EQ(StackNames(), (Names{"GameMenu", "FuelMenu", "FuelMenu"}));
}

TEST_F(FuelSystemManagerTest, ButtonsAskForARewardedAdAndLeaveForTheMainMenu)
{
    E().Scenes().AddToBuildList("Splash", {});
    E().Scenes().AddToBuildList("Main_Menu", {});
    E().Scenes().AddToBuildList("Level1", {});
    // Scenes are numbered from 0 in the order they were added, so 2 is "Level1".
    E().Scenes().Load(2);
    E().Step();
    StartAds();
    StartTruck();
    E().Step();

    manager->GetFuel();
    EXPECT_EQ(RewardedRequests(), 1);
    manager->OnRestartPressed();
    // Pressing restart must not queue a scene load.
    EXPECT_FALSE(E().Scenes().LoadPending());

    // Stops game time as a pause would, to show that leaving for the main menu neither needs it
    // running nor restarts it.
    E().SetTimeScale(0.0f);
    manager->OnMainMenuPressed();
    E().Step();
    EXPECT_EQ(E().Scenes().ActiveScene().Name(), "Main_Menu");
    EXPECT_EQ(E().TimeScale(), 0.0f); // left as it was
}

TEST_F(FuelSystemManagerTest, DrivingTruckShowsItsTankAndRunsDryIntoTheFuelMenu)
{
    StartMenus();
    StartGauge();
    SceneObject* ground = Make("Ground");
    // The box is 1 high, so centring it at -0.5 puts its top face at y = 0, below the truck.
    ground->Node().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
    SceneObject* truck = Make("Truck");
    truck->SetTag("Vehicle");
    truck->Node().SetPosition({0.0f, 1.8f, 0.0f});
    auto* controller = truck->AddComponent<engine::vehicle::VehicleController>(); // adds the fuel module
    manager = truck->AddComponent<FuelSystemManager>();
    fuel = controller->Fuel();
    ASSERT_NE(fuel, nullptr);
    engine::Ref<FuelSystemManager> bound = manager;
    fuel->Tank().AddOutOfFuelListener(
        [bound]
        {
            if (bound)
                bound->HandleOnOutOfFuel();
        });
    // Passes the 4.5 s wait for the gauge and gives the truck time to settle on the ground.
    Seconds(5.0);
    EXPECT_EQ(text->GetText(), "100");

    fuel->amount(2.4f);
    // With automatic input left on, the throttle set on the next line could be overwritten.
    controller->InputHandler()->SetAutoInput(false);
    controller->InputHandler()->SetThrottle(1.0f);
    E().Step();
    EXPECT_EQ(text->GetText(), "2");
    // Ends as soon as the tank is empty. The limit of 60 * 60 = 3600 frames, one minute of game
    // time, keeps a truck that burns no fuel from looping forever.
    for (int frame = 0; frame < 60 * kFramesPerSecond && fuel->amount() > 0.0f; ++frame)
        E().Step();
    // One more frame, so that the gauge has surely shown the final amount whichever of tank and
    // manager updates first.
    E().Step();
    EXPECT_EQ(fuel->amount(), 0.0f);
    EXPECT_EQ(text->GetText(), "0");
    EXPECT_EQ(StackNames(), (Names{"GameMenu", "FuelMenu"}));
}
