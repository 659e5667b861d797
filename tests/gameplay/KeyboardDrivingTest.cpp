#include "gameplay/KeyboardDriving.h"

#include "gameplay/GameplayTest.h"
#include "gameplay/VehicleInputManager.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInputHandler.h"

#include <vector>

using namespace gameplay_test;
using engine::KeyCode;
using engine::SceneObject;

namespace
{
/// The truck (tagged "Vehicle") on flat ground and an in-game screen with the input manager, its
/// steering wheel and the keyboard driving beside it.
class KeyboardDrivingTest : public GameplayTest
{
protected:
    engine::vehicle::VehicleController* truck = nullptr;
    engine::vehicle::SteeringWheel* wheel = nullptr;
    KeyboardDriving* keys = nullptr;

    void SetUp() override
    {
        SceneObject* ground = Make("Ground");
        ground->Node().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
        SceneObject* object = Make("Truck");
        object->SetTag("Vehicle");
        object->Node().SetPosition({0.0f, 1.8f, 0.0f});
        truck = object->AddComponent<engine::vehicle::VehicleController>();

        SceneObject* screen = Make("GameController");
        auto* controls = screen->AddComponent<VehicleInputManager>();
        wheel = Make("SteeringWheel", screen)->AddComponent<engine::vehicle::SteeringWheel>();
        controls->steeringWheel = wheel;
        keys = screen->AddComponent<KeyboardDriving>();
        E().Step();
    }

    engine::vehicle::VehicleInputHandler& Input() { return *truck->InputHandler(); }
    /// Presses or releases the keys, then runs the frame that sees it.
    void Keys(const std::vector<KeyCode>& down, const std::vector<KeyCode>& up = {})
    {
        for (KeyCode key : down)
            E().GetInput().PressKey(key);
        for (KeyCode key : up)
            E().GetInput().ReleaseKey(key);
        E().Step();
    }
};
} // namespace

TEST_F(KeyboardDrivingTest, ArrowsAndLettersWorkThePedalsAndTheSteeringButtons)
{
    wheel->Object().SetActive(false); // steering buttons chosen: the keys steer the truck directly
    struct Case
    {
        std::vector<KeyCode> down, up;
        float throttle, brakes, steering;
    };
    const Case cases[] = {
        {{KeyCode::UpArrow}, {}, 1, 0, 0},
        {{KeyCode::W}, {KeyCode::UpArrow}, 1, 0, 0}, // W still holds the throttle
        {{}, {KeyCode::W}, 0, 0, 0},
        {{KeyCode::S}, {}, 0, 1, 0},
        {{KeyCode::LeftArrow}, {KeyCode::S}, 0, 0, -1},
        {{KeyCode::D}, {}, 0, 0, 0}, // both ways at once: straight ahead
        {{}, {KeyCode::LeftArrow}, 0, 0, 1},
        {{KeyCode::DownArrow}, {KeyCode::D}, 0, 1, 0},
        {{KeyCode::A}, {KeyCode::DownArrow}, 0, 0, -1},
        {{}, {KeyCode::A}, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        Keys(c.down, c.up);
        EXPECT_FLOAT_EQ(Input().Throttle(), c.throttle);
        EXPECT_FLOAT_EQ(Input().Brakes(), c.brakes);
        // Long enough to swing from one full lock to the other.
        Seconds(KeyboardDriving::kSecondsToCentre + KeyboardDriving::kSecondsToFullLock + 0.05);
        EXPECT_FLOAT_EQ(Input().Steering(), c.steering);
    }
}

TEST_F(KeyboardDrivingTest, SteeringEasesInAndOutWithTheWheelAndWithTheButtons)
{
    for (const bool wheelShown : {true, false})
    {
        SCOPED_TRACE(wheelShown ? "wheel" : "buttons");
        wheel->Object().SetActive(wheelShown);
        Keys({KeyCode::RightArrow});
        EXPECT_EQ(wheel->IsHeld(), wheelShown);
        Seconds(KeyboardDriving::kSecondsToFullLock * 0.5);
        E().Step(); // the wheel's value reaches the truck at the next physics step
        EXPECT_GT(Input().Steering(), 0.3f) << "turning in";
        EXPECT_LT(Input().Steering(), 0.7f) << "not snapped to full lock";
        Seconds(KeyboardDriving::kSecondsToFullLock * 0.5 + 0.05);
        EXPECT_FLOAT_EQ(Input().Steering(), 1.0f);

        Keys({}, {KeyCode::RightArrow});
        Seconds(KeyboardDriving::kSecondsToCentre * 0.5);
        EXPECT_GT(Input().Steering(), 0.2f) << "easing back";
        Seconds(KeyboardDriving::kSecondsToCentre * 0.5 + 0.05);
        EXPECT_FLOAT_EQ(Input().Steering(), 0.0f);
        EXPECT_FALSE(wheel->IsHeld()) << "the wheel is let go once straight";
    }
}

TEST_F(KeyboardDrivingTest, ThrottleKeyDrivesTheTruckAndDisablingLetsGo)
{
    Keys({KeyCode::UpArrow});
    Seconds(3.0);
    EXPECT_GT(truck->SpeedKmh(), 5.0f);

    keys->SetEnabled(false); // e.g. the screen is hidden while the key is still down
    E().Step();
    EXPECT_FLOAT_EQ(Input().Throttle(), 0.0f);
    keys->SetEnabled(true);
    E().Step();
    EXPECT_FLOAT_EQ(Input().Throttle(), 1.0f); // the key is still held
}

TEST_F(KeyboardDrivingTest, KeysDriveOnlyWhileTheInGameMenuIsOnTop)
{
    StartMenus();
    Keys({KeyCode::UpArrow});
    EXPECT_FLOAT_EQ(Input().Throttle(), 1.0f);

    Quillmar::UI::LevelCompleteMenu::Open(); // covers the driving screen: the held key lets go
    E().Step();
    EXPECT_FLOAT_EQ(Input().Throttle(), 0.0f);
    Keys({KeyCode::S});
    EXPECT_FLOAT_EQ(Input().Brakes(), 0.0f);

    Quillmar::UI::MenuManager::Instance()->CloseMenu();
    E().Step();
    EXPECT_EQ(StackNames(), (Names{"GameMenu"}));
    EXPECT_FLOAT_EQ(Input().Throttle(), 1.0f);
    EXPECT_FLOAT_EQ(Input().Brakes(), 1.0f);
}
