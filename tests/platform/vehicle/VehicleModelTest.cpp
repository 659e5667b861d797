/*
 * Tests the driving model directly in a physics world, without scene objects. A drive bundles
 * sloped ground, truck, tank and a clock; its run loop sets the inputs, steps the truck and then
 * the world, and lets a test look at the result after each step. The tests cover climbing, braking
 * and reversing, steering, stability, repeatability, a shift of the whole world and the limits of
 * the inputs.
 */
#include "platform/vehicle/VehicleModel.h"

#include "tests/platform/vehicle/DrivingGround.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace engine::vehicle
{
namespace
{

using testing::DrivingGround;
using testing::kStep;
using testing::kTruckRideHeight;

struct Drive
{
    // The ground is declared before the truck and so is built first, which the truck needs for its
    // world, start height and heading. The start at z = -400 leaves room for long climbs along +z.
    explicit Drive(float grade, const VehicleSettings& settings = {})
        : ground(grade), truck(*ground.world, ground.OnGround(0.0f, -400.0f, kTruckRideHeight),
                               ground.Heading(), settings, 1)
    {
    }

    /// Runs `seconds` of physics steps; `inputs` sets the controls from the time since the start.
    void Run(float seconds, const std::function<void(float)>& inputs = {},
             const std::function<void()>& check = {})
    {
        const int steps = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < steps; ++i)
        {
            // Inputs see the time before the step and checks see the time after it. The clock
            // carries on over several calls, and without an input function the controls keep the
            // values set last.
            if (inputs)
                inputs(time);
            truck.Step(kStep, tank);
            ground.world->Step(kStep);
            time += kStep;
            if (check)
                check();
        }
    }

    void Set(float throttle, float brakes, float steering)
    {
        truck.SetThrottle(throttle);
        truck.SetBrakes(brakes);
        truck.SetSteering(steering);
    }

    Vector3 Forward() const { return truck.Rotation() * Vector3::Forward(); }

    DrivingGround ground;
    VehicleModel truck;
    FuelTank tank; ///< the truck's tank, as its fuel module would hold it
    float time = 0.0f;
};

TEST(VehicleModelTest, ClimbsMountainGradesUnderFullThrottle)
{
    for (const float grade : {0.15f, 0.20f})
    {
        SCOPED_TRACE(grade);
        Drive drive(grade);
        // The springs settle first, so their movement does not count in the climb.
        drive.Run(0.5f);
        const Vector3 start = drive.truck.Position();
        drive.Set(1.0f, 0.0f, 0.0f);
        drive.Run(15.0f);

        const Vector3 end = drive.truck.Position();
        EXPECT_GT(end.z - start.z, 100.0f);
        // At grade 0.15 a run of 100 m must gain 15 m, give or take one.
        EXPECT_NEAR(end.y - start.y, (end.z - start.z) * grade, 1.0f) << "it left the slope";
        EXPECT_GT(drive.truck.SpeedKmh(), 30.0f);
        EXPECT_GT(drive.truck.EngineLoad(), 0.3f);
        // The odometer is compared with the distance along the slope, not along the map: 100 m
        // forward at grade 0.20 is about 102 m of road.
        EXPECT_NEAR(drive.truck.DistanceTravelled(), Vector3::Distance(start, end), 2.0f);
    }
}

TEST(VehicleModelTest, BrakesHoldItOnTheSlopeAndHeldAtAStandstillReverse)
{
    for (const bool reverse : {false, true})
    {
        SCOPED_TRACE(reverse ? "reverse on" : "reverse off");
        VehicleSettings settings;
        settings.reverseWhenStopped = reverse;
        Drive drive(0.15f, settings);
        drive.Set(1.0f, 0.0f, 0.0f);
        drive.Run(10.0f);
        ASSERT_GT(drive.truck.SpeedKmh(), 30.0f);

        drive.Set(0.0f, 1.0f, 0.0f);
        // The lowest speed is gathered over all steps, because with reverse on the truck may
        // already be rolling backwards when the three seconds end. The start value is far above
        // what the truck can reach, so the first step replaces it.
        float slowest = 1e9f;
        drive.Run(3.0f, {}, [&] { slowest = std::min(slowest, std::abs(drive.truck.SpeedKmh())); });
        EXPECT_LT(slowest, 0.5f);

        const Vector3 stopped = drive.truck.Position();
        drive.Run(5.0f);
        if (!reverse)
        {
            EXPECT_LT(Vector3::Distance(drive.truck.Position(), stopped), 0.2f) << "it crept down the hill";
            EXPECT_FALSE(drive.truck.IsReversing());
        }
        else
        {
            EXPECT_TRUE(drive.truck.IsReversing());
            EXPECT_LT(drive.truck.SpeedKmh(), -5.0f);
            // Reversing here means going downhill, where the slope adds to the engine; 3 km/h
            // above the limit is tolerated.
            EXPECT_GT(drive.truck.SpeedKmh(), -settings.maxReverseSpeedKmh - 3.0f) << "runaway downhill";
        }
    }
}

TEST(VehicleModelTest, WithoutAHoldTimeReverseStillNeedsTheBrakes)
{
    VehicleSettings settings;
    // With a hold time of zero, standing still for no time at all would be enough, and the truck
    // starts from a standstill. Only the released brakes can then keep it out of reverse.
    settings.reverseHoldSeconds = 0.0f;
    Drive drive(0.0f, settings);
    drive.Set(1.0f, 0.0f, 0.0f);
    bool everReversed = false;
    // Checked after each step, since a reverse that lasts a moment would be gone by the end.
    drive.Run(3.0f, {}, [&] { everReversed = everReversed || drive.truck.IsReversing(); });
    EXPECT_FALSE(everReversed);
    EXPECT_GT(drive.truck.SpeedKmh(), 5.0f);
}

TEST(VehicleModelTest, SteeringTurnsTheWayItIsAsked)
{
    for (const float steering : {1.0f, -1.0f})
    {
        SCOPED_TRACE(steering);
        Drive drive(0.0f);
        drive.Set(1.0f, 0.0f, 0.0f);
        drive.Run(4.0f);
        const Vector3 heading = drive.Forward();
        const Vector3 start = drive.truck.Position();
        drive.Set(0.5f, 0.0f, steering);
        drive.Run(3.0f);

        // Right is +x; turning right swings the nose from +z towards +x.
        const float turn = Vector3::Cross(heading, drive.Forward()).y;
        // On level ground the cross product's y is the sine of the turn, so 0.3 asks for at least
        // 17 degrees. The steering sign makes a left turn count as positive as well.
        EXPECT_GT(turn * steering, 0.3f);
        EXPECT_GT((drive.truck.Position().x - start.x) * steering, 3.0f);
    }
}

TEST(VehicleModelTest, StaysOnItsWheelsThroughHalfAMinuteOfDriving)
{
    Drive drive(0.15f);
    // Both start at their best possible value, so the minimum taken after each step can only move
    // down.
    int worstContact = 6;
    float worstUpright = 1.0f;
    // Climbing with weaving turns, then braking into one; checks start once the springs settled.
    drive.Run(
        30.0f,
        [&](float t)
        {
            // One weave takes 8 s: the steering reaches 0.4 at t = 2 and -0.4 at t = 6.
            const float steer = 0.4f * std::sin(t * 2.0f * 3.14159265f / 8.0f);
            if (t < 22.0f)
                drive.Set(1.0f, 0.0f, steer);
            else
                drive.Set(0.0f, 1.0f, 0.5f);
        },
        [&]
        {
            if (drive.time < 0.5f)
                return;
            worstContact = std::min(worstContact, drive.truck.WheelsInContact());
            worstUpright = std::min(worstUpright, drive.truck.Uprightness());
        });
    // A single wheel may lift for a moment on the way, but all six must be down at the end.
    EXPECT_GE(worstContact, 5);
    EXPECT_GT(worstUpright, 0.9f);
    EXPECT_EQ(drive.truck.WheelsInContact(), 6);
    EXPECT_GT(drive.truck.DistanceTravelled(), 200.0f);
}

TEST(VehicleModelTest, SameInputsGiveTheSameTrajectory)
{
    auto run = []
    {
        Drive drive(0.15f);
        std::vector<Vector3> path;
        // At t = 5 this gives full throttle with steering -0.6, and at t = 10 full brakes with
        // 0.2, so both pedals and both directions are part of the comparison.
        drive.Run(
            12.0f,
            [&](float t) {
                drive.Set(t < 9.0f ? 1.0f : 0.0f, t < 9.0f ? 0.0f : 1.0f,
                          t > 3.0f && t < 7.0f ? -0.6f : 0.2f);
            },
            [&] { path.push_back(drive.truck.Position()); });
        return path;
    };
    const std::vector<Vector3> first = run();
    const std::vector<Vector3> second = run();
    ASSERT_EQ(first.size(), second.size());
    // The first differing step ends the test, as the steps after it would differ as a consequence.
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "step " << i;
}

TEST(VehicleModelTest, ShiftingTheWorldMovesTheWheelContactsBeforeTheNextStep)
{
    Drive drive(0.1f);
    drive.Set(0.6f, 0.0f, 0.0f);
    drive.Run(2.0f);
    const WheeledBody& wheels = drive.truck.Wheels();
    // Contact points are compared below, which makes sense only if each wheel touches the ground.
    ASSERT_EQ(wheels.WheelsInContact(), wheels.WheelCount());
    std::vector<Vector3> contacts, hubs;
    for (int i = 0; i < wheels.WheelCount(); ++i)
    {
        contacts.push_back(wheels.WheelContactPoint(i));
        hubs.push_back(wheels.WheelPosition(i));
    }
    const float distance = drive.truck.DistanceTravelled();

    // What a floating origin does: the ground and the chassis move back, then the truck is told.
    const Vector3 offset{-800.0f, 0.0f, -700.0f};
    PhysicsWorld& world = *drive.ground.world;
    world.SetPosition(drive.ground.groundBody, world.GetPosition(drive.ground.groundBody) + offset);
    world.SetPosition(drive.truck.Body(), drive.truck.Position() + offset);
    drive.truck.ShiftWorldState(offset);
    for (int i = 0; i < wheels.WheelCount(); ++i)
    {
        SCOPED_TRACE(i);
        // Compared before a further step runs, so it is the shift itself that must have moved the
        // stored points, to within a millimetre.
        EXPECT_LT(Vector3::Distance(wheels.WheelContactPoint(i), contacts[i] + offset), 1e-3f);
        EXPECT_LT(Vector3::Distance(wheels.WheelPosition(i), hubs[i] + offset), 1e-3f);
    }

    // The next step finds the ground where the shifted contacts said, and the odometer sees no jump.
    drive.Run(kStep);
    // Speed in km/h divided by 3.6 is metres per second, times one step the distance rolled. An
    // odometer that took the shift for driving would be off by about 1063 m, the length of the
    // offset.
    const float rolled = std::abs(drive.truck.SpeedKmh()) / 3.6f * kStep;
    for (int i = 0; i < wheels.WheelCount(); ++i)
        EXPECT_LT(Vector3::Distance(wheels.WheelContactPoint(i), contacts[i] + offset), rolled + 0.05f) << i;
    EXPECT_NEAR(drive.truck.DistanceTravelled() - distance, rolled, 0.05f);
}

TEST(VehicleModelTest, InputsAreClampedToTheirRanges)
{
    Drive drive(0.0f);
    drive.Set(3.0f, -1.0f, -7.0f);
    EXPECT_EQ(drive.truck.Throttle(), 1.0f);
    EXPECT_EQ(drive.truck.Brakes(), 0.0f);
    EXPECT_EQ(drive.truck.Steering(), -1.0f);
    // NaN needs handling of its own: its comparisons are false, so a plain clamp would let it
    // through.
    drive.truck.SetThrottle(std::nanf(""));
    EXPECT_EQ(drive.truck.Throttle(), 0.0f);
}

} // namespace
} // namespace engine::vehicle
