/*
 * Checks the way from the in-game controls to the truck: button handlers and a steering wheel feed
 * the input manager, which writes throttle, brakes and steering into the truck's input handler.
 * Further tests cover the stored choice between wheel and buttons, and the coupling of a trailer
 * shortly after the start. Order matters when building a scene: the truck has to exist before
 * `StartControls`, which steps the engine and so triggers the manager's single look-up.
 * `MakeTruck` and `MakeTrailer` leave the stepping to the test.
 */
#include "gameplay/ConnectVehicle.h"
#include "gameplay/ControllerManager.h"
#include "gameplay/GameplayTest.h"
#include "gameplay/VehicleInputManager.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/vehicle/MobileInputProvider.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/TrailerHitchModule.h"
#include "platform/vehicle/TrailerModule.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInputHandler.h"

#include <optional>

using namespace gameplay_test;
using engine::SceneObject;
using engine::vehicle::SteeringInputType;

namespace
{
/// A flat ground, the truck on it (tagged "Vehicle"), and the in-game controls.
class VehicleControlsTest : public GameplayTest
{
protected:
    engine::vehicle::VehicleController* truck = nullptr;

    void MakeGround()
    {
        SceneObject* ground = Make("Ground");
        // The box is 1 m thick, so centring it at -0.5 puts its top face at y = 0.
        ground->Node().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
    }

    /// The truck standing at the origin, facing +z; its hitch point is 4.3 m behind its centre.
    SceneObject* MakeTruck()
    {
        SceneObject* object = Make("Truck");
        object->SetTag("Vehicle");
        object->Node().SetPosition({0.0f, 1.8f, 0.0f});
        truck = object->AddComponent<engine::vehicle::VehicleController>();
        return object;
    }

    /// A trailer whose coupling point stands `gap` metres behind the truck's.
    engine::vehicle::TrailerModule* MakeTrailer(float gap)
    {
        SceneObject* object = Make("Trailer");
        // 4.3 m leads from the truck's centre back to its hitch point and 4.75 m from the
        // trailer's coupling point to the trailer's centre. A gap of 0.5 puts that centre at z =
        // -9.55, a gap of 6 at z = -15.05.
        object->Node().SetPosition({0.0f, 1.8f, -4.3f - 4.75f - gap});
        return object->AddComponent<engine::vehicle::TrailerModule>();
    }

    // `MakeTruck` must have run before this is called, since `truck` is null until then.
    engine::vehicle::VehicleInputHandler& Input() { return *truck->InputHandler(); }
};

/// The in-game screen's controls: the input manager and a steering wheel under one screen.
class InputManagerTest : public VehicleControlsTest
{
protected:
    VehicleInputManager* controls = nullptr;
    engine::vehicle::SteeringWheel* wheel = nullptr;

    void StartControls()
    {
        SceneObject* screen = Make("InGameScreen");
        controls = screen->AddComponent<VehicleInputManager>();
        wheel = Make("SteeringWheel", screen)->AddComponent<engine::vehicle::SteeringWheel>();
        controls->steeringWheel = wheel;
        E().Step();
    }
    // The wheel is pressed first and not released, so the tests work with a wheel that is still
    // held.
    void TurnWheel(float degrees)
    {
        wheel->Press();
        wheel->SetAngle(degrees);
    }
};
} // namespace

TEST_F(InputManagerTest, ButtonsWriteThrottleBrakesAndSteeringIntoTheTruck)
{
    MakeGround();
    MakeTruck();
    StartControls();
    wheel->Object().SetActive(false); // the buttons steer while the wheel is hidden

    using Handler = void (*)(VehicleInputManager&);
    struct Case
    {
        Handler press;
        float throttle, brakes, steering;
    };
    // The rows run in order on one truck, and each expects what the earlier ones left behind.
    // Pressing the brake in the third row gives 1, 1, -1 because the throttle is still down and
    // the steering still left. Reordering the rows would break the expected values.
    const Case cases[] = {
        {[](VehicleInputManager& m) { m.OnThrottleInputPressed(); }, 1, 0, 0},
        {[](VehicleInputManager& m) { m.SteerLeft(); }, 1, 0, -1},
        {[](VehicleInputManager& m) { m.OnBrakeInputPressed(); }, 1, 1, -1},
        {[](VehicleInputManager& m) { m.SteerRight(); }, 1, 1, 1},
        {[](VehicleInputManager& m) { m.OnThrottleInputReleased(); }, 0, 1, 1},
        {[](VehicleInputManager& m) { m.DefaultSteer(); }, 0, 1, 0},
        {[](VehicleInputManager& m) { m.OnBrakeInputReleased(); }, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        c.press(*controls);
        E().Step();
        EXPECT_FLOAT_EQ(Input().Throttle(), c.throttle);
        EXPECT_FLOAT_EQ(Input().Brakes(), c.brakes);
        EXPECT_FLOAT_EQ(Input().Steering(), c.steering);
        // The manager turns automatic input off on the truck it found; a truck it did not find
        // keeps it on, as the test without a truck shows.
        EXPECT_FALSE(Input().AutoInput());
    }
}

TEST_F(InputManagerTest, ShownWheelOverridesTheSteeringButtonsEveryPhysicsStep)
{
    MakeGround();
    MakeTruck();
    StartControls();
    TurnWheel(90.0f);
    controls->SteerLeft();
    E().Step();
    // 90 degrees gives 0.5, positive to the right, although `SteerLeft` has just asked for -1.
    EXPECT_FLOAT_EQ(Input().Steering(), 0.5f);
    TurnWheel(-400.0f);
    E().Step();
    // At the same ratio -400 degrees would give about -2.2, so the value is held at the limit of
    // -1.
    EXPECT_FLOAT_EQ(Input().Steering(), -1.0f);
}

TEST_F(InputManagerTest, ThrottleButtonDrivesTheTruck)
{
    MakeGround();
    MakeTruck();
    StartControls();
    controls->OnThrottleInputPressed();
    Seconds(3.0);
    // The bounds are loose on purpose of the check: they show that the truck rolls forward along
    // +z without fixing its acceleration.
    EXPECT_GT(truck->SpeedKmh(), 5.0f);
    EXPECT_GT(truck->Object().Node().Position().z, 1.0f);
}

TEST_F(InputManagerTest, WithoutTruckEveryHandlerDoesNothing)
{
    StartControls();
    MakeTruck(); // too late: the truck is looked up once, at first activation
    controls->OnThrottleInputPressed();
    controls->SteerRight();
    E().Step();
    // The late truck still has its initial inputs, which shows that the handlers wrote nothing to
    // it.
    EXPECT_FLOAT_EQ(Input().Throttle(), 0.0f);
    EXPECT_FLOAT_EQ(Input().Steering(), 0.0f);
    EXPECT_TRUE(Input().AutoInput());
}

TEST_F(VehicleControlsTest, StoredControlTypePicksTheSteeringControl)
{
    struct Case
    {
        std::optional<int> stored;
        bool wheelShown, buttonsShown;
        SteeringInputType providerType;
    };
    // A missing value reads as 0 and so picks the wheel, just like a stored 0.
    const Case cases[] = {
        {std::nullopt, true, false, SteeringInputType::SteeringWheel},
        {0, true, false, SteeringInputType::SteeringWheel},
        {1, false, true, SteeringInputType::Buttons},
        {5, true, true, SteeringInputType::Screen}, // unknown: nothing changes
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored.value_or(-1));
        E().Settings().DeleteAll();
        if (c.stored)
            E().Settings().SetInt("ControlManager", *c.stored);
        SceneObject* screen = Make("Controls");
        auto* provider = screen->AddComponent<engine::vehicle::MobileInputProvider>();
        // `Screen` is neither of the types the manager sets, so the provider's type reveals
        // whether it was written. In the row with 5 it has to survive.
        provider->steeringInputType(SteeringInputType::Screen);
        auto* manager = screen->AddComponent<ControllerManager>();
        manager->wheel = Make("Wheel", screen);
        manager->button = Make("Buttons", screen);
        E().Step();

        // The number is kept as it was read, even a 5 that picks no control.
        EXPECT_EQ(manager->controlType, c.stored.value_or(0));
        EXPECT_EQ(manager->wheel->ActiveSelf(), c.wheelShown);
        EXPECT_EQ(manager->button->ActiveSelf(), c.buttonsShown);
        EXPECT_EQ(provider->steeringInputType(), c.providerType);
        // Each round removes its own controls, and the step lets the removal take effect before
        // the next round builds new ones.
        E().Destroy(screen);
        E().Step();
    }
}

TEST_F(VehicleControlsTest, TrailerInReachAtStartIsCoupledAfterATenthOfASecond)
{
    MakeGround();
    SceneObject* object = MakeTruck();
    auto* hitch = object->AddComponent<engine::vehicle::TrailerHitchModule>();
    object->AddComponent<ConnectVehicle>();
    auto* trailer = MakeTrailer(0.5f);
    E().Step();
    EXPECT_FALSE(hitch->IsCoupled());
    // One frame plus 0.05 s is still short of the 0.1 s delay; the next wait of 0.1 s carries the
    // time past it.
    Seconds(0.05);
    EXPECT_FALSE(hitch->IsCoupled());
    Seconds(0.1);
    EXPECT_TRUE(hitch->IsCoupled());
    EXPECT_EQ(hitch->CoupledTrailer(), trailer);
    Seconds(1.0);
    EXPECT_TRUE(hitch->IsCoupled()); // one request only: it is not let go again
}

TEST_F(VehicleControlsTest, TrailerOutOfReachStaysAloneAndIsNotLookedForAgain)
{
    MakeGround();
    SceneObject* object = MakeTruck();
    auto* hitch = object->AddComponent<engine::vehicle::TrailerHitchModule>();
    object->AddComponent<ConnectVehicle>();
    auto* trailer = MakeTrailer(6.0f);
    // Half a second is well past the tenth of a second after which a trailer in reach would be
    // coupled.
    Seconds(0.5);
    EXPECT_FALSE(hitch->IsCoupled());
    // No request may stay pending, or it could couple the trailer once it comes into reach below.
    EXPECT_FALSE(Input().TrailerAttachDetachRequested());

    // Backing up to it later couples nothing by itself.
    trailer->Object().Node().SetPosition({0.0f, 1.8f, -4.3f - 4.75f - 0.5f});
    Seconds(1.0);
    // The trailer is within reach now, so it stays uncoupled for want of a request and not because
    // of the distance.
    EXPECT_TRUE(hitch->TrailerInReach());
    EXPECT_FALSE(hitch->IsCoupled());
}
