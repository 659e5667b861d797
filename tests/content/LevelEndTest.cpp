/*
 * Checks what follows the end of a level by moving zones onto a parked truck instead of driving it
 * into them. The fixture loads the first mission and lets the truck settle; each test then passes
 * zones over it and reads the outcome from the menu stack, the saved settings, the scene or the
 * pedal input. Menu handlers are called directly, with a few frames stepped afterwards so the load
 * has happened.
 */
#include "LevelTest.h"
#include "content/menus/LevelTransitionTemplate.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleInputHandler.h"
#include "shell/LevelCompleteMenu.h"
#include "shell/LevelLoseMenu.h"

#include <gtest/gtest.h>

namespace content_test
{
namespace
{

using content::LevelScene;
using engine::Vector3;

/// A level whose zones are moved onto and off the standing truck, as a truck rolling in and out
/// of them would meet them.
class LevelEndTest : public LevelTest
{
protected:
    void SetUp() override
    {
        m_level = &content::LevelProfile::Missions().front();
        LoadLevel(m_level->sceneName);
        Quillmar::UI::GameMenu::Open(); // as the loading screen does once the level is in
        StepFrames(30);                 // the truck is in and has settled
        ASSERT_NE(Truck(), nullptr);
    }

    void StepFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            E().Step();
    }

    /// Puts the zone `name` over the truck for a few frames, then far away for a few more.
    void PassThrough(const char* name)
    {
        // Looked up by name on each call, so the helper still works after a reload has replaced
        // the scene's objects. The zone is not put back where it stood.
        engine::SceneObject* zone = Find(name);
        ASSERT_NE(zone, nullptr) << name;
        zone->Node().SetPosition(Truck()->Node().Position());
        StepFrames(5);
        // Taking the zone off the truck makes the next pass a fresh entry instead of one continued
        // overlap.
        zone->Node().SetPosition({0.0f, -500.0f, 0.0f});
        StepFrames(5);
    }

    long CountOf(const std::string& menu)
    {
        // Searches the whole stack, since a second copy under the top menu would escape a TopMenu
        // check.
        const auto names = StackNames();
        return std::count(names.begin(), names.end(), menu);
    }
};

TEST_F(LevelEndTest, RollingBackIntoTheGoalAfterAWinOpensNothingMoreAndNextLevelLoadsTheNextLevel)
{
    PassThrough(LevelScene::kGoal);
    ASSERT_EQ(TopMenu(), "LevelCompleteMenu");
    PassThrough(LevelScene::kGoal);
    PassThrough(LevelScene::kGoal);
    EXPECT_EQ(CountOf("LevelCompleteMenu"), 1);
    // The stored value is a build index: the first mission sits at kFirstLevelIndex, so winning it
    // stores one more, and the two extra passes must not raise it further.
    EXPECT_EQ(E().Settings().GetInt("levelAt", 0), kFirstLevelIndex + 1);

    Quillmar::UI::LevelCompleteMenu::Instance()->OnNextLevelPressed();
    StepFrames(2);
    EXPECT_EQ(E().Scenes().ActiveScene().BuildIndex(), kFirstLevelIndex + 1);
    EXPECT_EQ(TopMenu(), "GameMenu") << "no level-end menu survives into the next level";
    EXPECT_EQ(CountOf("LevelCompleteMenu"), 0);
}

TEST_F(LevelEndTest, AfterALossNeitherTheGoalNorAnotherFailureZoneOpensAMenu)
{
    PassThrough(LevelScene::kWater);
    ASSERT_EQ(TopMenu(), "LevelLoseMenu");
    PassThrough(LevelScene::kGoal);
    PassThrough(LevelScene::kBarrier);
    EXPECT_EQ(CountOf("LevelLoseMenu"), 1);
    EXPECT_EQ(CountOf("LevelCompleteMenu"), 0);
    EXPECT_EQ(E().Settings().GetInt("levelAt", 0), 0) << "a lost level unlocks nothing";
}

TEST_F(LevelEndTest, ALevelEndMenuLetsGoOfThePedalsAndReloadingTheLevelArmsItsZonesAgain)
{
    Pedal(content::GameControllerScreen::kThrottle)->Press();
    StepFrames(2);
    PassThrough(LevelScene::kCliff);
    ASSERT_EQ(TopMenu(), "LevelLoseMenu");
    // The test never releases the pedal it pressed, so this zero has to come from the level
    // ending.
    EXPECT_EQ(Truck()->GetComponent<engine::vehicle::VehicleInputHandler>()->Throttle(), 0.0f);

    Quillmar::UI::LevelLoseMenu::Instance()->OnReplayPressed();
    StepFrames(30);
    PassThrough(LevelScene::kCliff);
    EXPECT_EQ(TopMenu(), "LevelLoseMenu") << "the reloaded level ends again";
}

TEST_F(LevelEndTest, NextLevelAndReplayPlayTheTransitionAcrossTheLoad)
{
    using Handler = void (Quillmar::UI::LevelCompleteMenu::*)();
    // Both handlers run in one engine: the next-level press moves on to the second mission, and
    // the replay is pressed there.
    for (const Handler handler :
         {&Quillmar::UI::LevelCompleteMenu::OnNextLevelPressed, &Quillmar::UI::LevelCompleteMenu::OnRePlayPressed})
    {
        PassThrough(LevelScene::kGoal);
        ASSERT_EQ(TopMenu(), "LevelCompleteMenu");
        (Quillmar::UI::LevelCompleteMenu::Instance()->*handler)();
        StepFrames(2); // the load has happened
        engine::SceneObject* transition = Find(content::LevelTransitionTemplate::kName);
        ASSERT_NE(transition, nullptr) << "the transition outlives the scene it was made in";
        auto* curtain = transition->FindChild("Curtain")->GetComponent<engine::ui::Image>();
        float darkest = 0.0f;
        // Keeps the peak over 30 frames, because the curtain closes and opens again and the
        // darkest frame is not known beforehand.
        for (int frame = 0; frame < 30; ++frame, StepFrames(1))
            darkest = std::max(darkest, curtain->RenderAlpha());
        EXPECT_GT(darkest, 0.9f) << "the curtain closes";
        StepFrames(60);
        EXPECT_EQ(Find(content::LevelTransitionTemplate::kName), nullptr) << "and goes once it has opened";
        StepFrames(30); // the new level's truck settles
    }
}

} // namespace
} // namespace content_test
