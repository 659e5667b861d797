/*
 * Runs the driving lines of a scenario in the first level and checks that they reach the truck's
 * input handler. EnterLevel must come first, because the held controls, the wheel and the
 * autopilot need the vehicle and the driving screen that the level brings.
 */
#include "app/ScenarioExecutor.h"
#include "app/ScenarioParser.h"
#include "content/GameBuildList.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInputHandler.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <string>

namespace app
{
namespace
{

/// The first level of the game with its driving screen, the steering as `controlType` says.
class DrivingStepsTest : public testing_support::EngineTest
{
protected:
    // Stores the setting before the load, so that the level starts with it: 0 gives the steering
    // wheel, 1 the steering buttons. Three frames then let the scene get going before a line runs.
    void EnterLevel(int controlType)
    {
        E().Settings().SetInt("ControlManager", controlType);
        content::GameBuildList::AddTo(E().Scenes());
        E().Scenes().Load("Level1");
        E().StepFrames(3);
    }

    StepOutcome Run(const std::string& line)
    {
        ScenarioStep step;
        bool isStep = false;
        const std::string reason = ScenarioParser::ParseLine(line, 1, step, isStep);
        EXPECT_TRUE(reason.empty() && isStep) << line << ": " << reason;
        return executor.Run(step);
    }

    // Finds the tagged object and climbs to the vehicle controller above it. Nothing is checked
    // for null, so the level must be loaded.
    engine::vehicle::VehicleInputHandler& Input()
    {
        return *E().FindWithTag("Vehicle")
                    ->GetComponentInParent<engine::vehicle::VehicleController>()
                    ->InputHandler();
    }

    ScenarioExecutor executor{E(), m_log.Lines()};
};

TEST_F(DrivingStepsTest, PedalsAndTheShownWheelTakeTheHeldControls)
{
    EnterLevel(0);
    ASSERT_NE(E().FindWithTag("Vehicle"), nullptr);
    EXPECT_TRUE(Run("hold throttle").ok);
    EXPECT_FLOAT_EQ(Input().Throttle(), 1.0f);
    EXPECT_TRUE(Run("hold brake").ok);
    EXPECT_FLOAT_EQ(Input().Brakes(), 1.0f);
    EXPECT_TRUE(Run("release throttle").ok);
    EXPECT_FLOAT_EQ(Input().Throttle(), 0.0f);

    auto* wheel = E().FindComponent<engine::vehicle::SteeringWheel>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(Run("hold steering right").ok);
    EXPECT_TRUE(wheel->IsHeld());
    EXPECT_FLOAT_EQ(wheel->ClampedValue(), 1.0f);
    EXPECT_FLOAT_EQ(Input().Steering(), 1.0f);
    EXPECT_TRUE(Run("release steering").ok);
    EXPECT_FALSE(wheel->IsHeld());
}

TEST_F(DrivingStepsTest, WithoutTheWheelTheSteeringButtonsSteer)
{
    EnterLevel(1);
    EXPECT_TRUE(Run("hold steering left").ok);
    EXPECT_FLOAT_EQ(Input().Steering(), -1.0f);
    EXPECT_TRUE(Run("release steering").ok);
    EXPECT_FLOAT_EQ(Input().Steering(), 0.0f);
}

TEST_F(DrivingStepsTest, TheAutopilotGivesUpAtItsTimeLimit)
{
    EnterLevel(0);
    const StepOutcome outcome = Run("drive to goal within 2");
    EXPECT_FALSE(outcome.ok);
    // A match at position 0 tests the start of the text alone, since what follows the bracket is
    // left open.
    EXPECT_EQ(outcome.reason.rfind("the truck did not reach its target within 2 s (", 0), 0u)
        << outcome.reason;
}

} // namespace
} // namespace app
