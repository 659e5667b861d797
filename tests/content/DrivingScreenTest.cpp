/*
 * Checks the numbers and the controls shown while driving. The first test formats fuel and speed
 * under two number formats without loading a level. The fixture tests load the first mission, open
 * the in-game menu and work the pedals, then compare the labels with the state of the vehicle. The
 * last one follows the driving screen through pausing, resuming and a change of level.
 */
#include "LevelTest.h"
#include "content/levels/Speedometer.h"
#include "gameplay/FuelSystemManager.h"
#include "platform/engine/PlayerLocale.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleInputHandler.h"
#include "shell/PauseMenu.h"

#include <gtest/gtest.h>
#include <locale>

namespace content_test
{
namespace
{

/// A number format that groups thousands with a dot, as many languages do.
struct DottedThousands : std::numpunct<char>
{
    char do_thousands_sep() const override { return '.'; }
    // The string holds the byte value 3, not the digit character, and the last group size repeats,
    // so every three digits form a group.
    std::string do_grouping() const override { return "\3"; }
};

TEST(PlayerNumbersTest, TheGaugeAndTheSpeedometerFollowThePlayersNumberFormat)
{
    EXPECT_EQ(FuelSystemManager::GaugeText(1234.4f), "1234");
    // The speed is shown without its sign and rounded to a whole number, so -12.6 becomes 13.
    EXPECT_EQ(content::Speedometer::SpeedText(-12.6f), "13 km/h");
    // The locale takes ownership of the new facet and deletes it with its last user, so there is
    // no delete here.
    engine::PlayerLocale::Set(std::locale(std::locale::classic(), new DottedThousands));
    EXPECT_EQ(FuelSystemManager::GaugeText(1234.4f), "1.234");
    EXPECT_EQ(content::Speedometer::SpeedText(1500.0f), "1.500 km/h");
    // The format is shared by the whole process, so it is put back for the tests that follow. The
    // checks above are EXPECTs, so a failed one does not skip this line.
    engine::PlayerLocale::Set(std::locale::classic());
}

class DrivingScreenTest : public LevelTest
{
protected:
    std::string TextOf(const char* name)
    {
        engine::SceneObject* o = Find(name);
        return o ? o->GetComponent<engine::ui::Text>()->GetText() : "<none>";
    }
};

TEST_F(DrivingScreenTest, TheSpeedometerShowsTheSpeedAndTheGear)
{
    m_level = &content::LevelProfile::Missions().front();
    LoadLevel(m_level->sceneName);
    Quillmar::UI::GameMenu::Open();
    E().StepFrames(30);
    EXPECT_EQ(TextOf(content::GameControllerScreen::kSpeedText), "0 km/h");
    EXPECT_EQ(TextOf(content::GameControllerScreen::kGearText), "D");

    auto* throttle = Pedal(content::GameControllerScreen::kThrottle);
    throttle->Press();
    E().StepFrames(180);
    throttle->Release();
    const std::string speed = TextOf(content::GameControllerScreen::kSpeedText);
    EXPECT_NE(speed, "0 km/h");
    // No frame is stepped between reading the label and reading the controller, so both describe
    // the same moment and the texts can be compared exactly.
    EXPECT_EQ(speed, content::Speedometer::SpeedText(Controller()->SpeedKmh()));

    // Braking to a standstill and holding the brake puts the gearbox in reverse.
    auto* brake = Pedal(content::GameControllerScreen::kBrake);
    brake->Press();
    E().StepFrames(600);
    EXPECT_EQ(TextOf(content::GameControllerScreen::kGearText), "R");
    brake->Release();
}

TEST_F(DrivingScreenTest, TheDrivingScreenLivesInTheInGameMenuAndHidesAndShowsWithTheStack)
{
    m_level = &content::LevelProfile::Missions().front();
    LoadLevel(m_level->sceneName);
    Quillmar::UI::GameMenu::Open();
    E().StepFrames(2);
    engine::SceneObject* screen = E().FindWithTag(content::GameControllerScreen::kName);
    ASSERT_NE(screen, nullptr);
    // Sharing a root means the screen hangs in the same object tree as the in-game menu, which is
    // why it can hide and return with it.
    EXPECT_EQ(&screen->Root(), &Quillmar::UI::GameMenu::Instance()->Object().Root());
    auto* throttle = Pedal(content::GameControllerScreen::kThrottle);
    throttle->Press();

    // The throttle is still pressed at this point. Nothing releases it by hand, so the checks
    // below show that hiding the screen does.
    Quillmar::UI::GameMenu::Instance()->OnPausePressed();
    E().Step();
    EXPECT_FALSE(screen->ActiveInHierarchy()) << "hidden under the pause menu";
    EXPECT_FALSE(throttle->IsHeld()) << "a hidden pedal lets go";
    EXPECT_EQ(Controller()->InputHandler()->Throttle(), 0.0f);
    Quillmar::UI::PauseMenu::Instance()->OnResumePressed();
    E().Step();
    EXPECT_TRUE(screen->ActiveInHierarchy()) << "shown again with the in-game menu";

    // A new level brings its own screen; the old one goes with its scene.
    E().Scenes().Load(kFirstLevelIndex + 1);
    E().StepFrames(2);
    EXPECT_EQ(E().FindAllWithTag(content::GameControllerScreen::kName).size(), 1u);
    // The old screen may be gone by now, so its pointer is only compared and not followed.
    EXPECT_NE(E().FindWithTag(content::GameControllerScreen::kName), screen);
}

} // namespace
} // namespace content_test
