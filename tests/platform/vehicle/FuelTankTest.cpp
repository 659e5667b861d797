/*
 * Checks the fuel tank first by itself and then with a truck driving on flat ground. Alone, the
 * tank is burned and refilled by hand to pin down consumption, the empty notification and the
 * amounts it accepts. With the truck, every simulation step hands the tank to the vehicle, so fuel
 * use follows from real load and distance, and an empty tank in turn takes away the engine's pull.
 */
#include "platform/vehicle/FuelTank.h"

#include "platform/engine/Log.h"
#include "platform/vehicle/VehicleModel.h"
#include "tests/platform/vehicle/DrivingGround.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine::vehicle
{
namespace
{

using testing::DrivingGround;
using testing::kStep;
using testing::kTruckRideHeight;

TEST(FuelTankTest, BurnGrowsWithEngineLoadAndDistance)
{
    struct Case
    {
        float load;
        float metres;
        float seconds;
        float burnt; // with 0.25 per second at full load and 3 per kilometre
    };
    // The two shares add up: full load for 4 seconds burns 1.0 and 500 metres burn 1.5, together
    // 2.5. In the last case a load of 7 counts as 1 and -5 metres as none, leaving 0.25.
    const Case cases[] = {
        {0.0f, 0.0f, 10.0f, 0.0f},                               // parked, throttle released
        {1.0f, 0.0f, 1.0f, 0.25f},                               // full load against the brakes
        {0.5f, 0.0f, 2.0f, 0.25f},  {0.0f, 1000.0f, 0.0f, 3.0f}, // coasting a kilometre
        {1.0f, 500.0f, 4.0f, 2.5f}, {7.0f, -5.0f, 1.0f, 0.25f},  // load clamped to 1, no negative distance
    };
    for (const Case& c : cases)
    {
        FuelTank tank;
        tank.Burn(c.load, c.metres, c.seconds);
        EXPECT_NEAR(tank.amount(), 100.0f - c.burnt, 1e-4f) << c.load << " " << c.metres << " " << c.seconds;
    }
}

TEST(FuelTankTest, RunningDryNotifiesOncePerTimeTheTankEmpties)
{
    FuelTank tank;
    int notified = 0;
    tank.AddOutOfFuelListener([&] { ++notified; });

    // The first second at full load leaves 0.05, so nothing is raised yet. The next one needs
    // 0.25, and the amount stops at 0 instead of going negative.
    tank.amount(0.3f);
    tank.Burn(1.0f, 0.0f, 1.0f);
    EXPECT_EQ(notified, 0);
    tank.Burn(1.0f, 0.0f, 1.0f);
    EXPECT_EQ(tank.amount(), 0.0f);
    EXPECT_TRUE(tank.IsEmpty());
    EXPECT_EQ(notified, 1);

    // Still empty: more burning, or setting it to 0 again, raises nothing new.
    tank.Burn(1.0f, 100.0f, 1.0f);
    tank.amount(0.0f);
    tank.Burn(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(notified, 1);

    // A refill arms it again, and the next time it runs dry is heard once more.
    tank.amount(100.0f);
    tank.Burn(1.0f, 0.0f, 1.0f);
    EXPECT_EQ(notified, 1);
    tank.amount(0.1f);
    tank.Burn(1.0f, 0.0f, 1.0f);
    tank.Burn(1.0f, 0.0f, 1.0f);
    EXPECT_EQ(notified, 2);
}

TEST(FuelTankTest, ListenersMayLeaveAndRefillWhileBeingNotified)
{
    FuelTank tank;
    int first = 0;
    int second = 0;
    // Captured by reference because the id is known only once the call that adds the listener has
    // returned.
    int firstId = 0;
    firstId = tank.AddOutOfFuelListener(
        [&]
        {
            ++first;
            // The list of listeners changes while it is being notified. The second listener must
            // still be called, and the refill must still stand afterwards.
            tank.RemoveOutOfFuelListener(firstId);
            tank.amount(100.0f);
        });
    tank.AddOutOfFuelListener([&] { ++second; });
    tank.amount(0.0f);
    tank.Burn(0.0f, 0.0f, 0.1f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(tank.amount(), 100.0f);

    tank.amount(0.0f);
    tank.Burn(0.0f, 0.0f, 0.1f);
    EXPECT_EQ(first, 1);
    // The refill armed the tank again, so emptying it raises a second notification, which only the
    // remaining listener hears.
    EXPECT_EQ(second, 2);
}

TEST(FuelTankTest, DirectAmountsKeepRefillsAboveCapacityAndRefuseNonsense)
{
    LogCapture log;
    FuelTank tank(FuelSettings{.capacity = 60.0f});
    EXPECT_EQ(tank.amount(), 60.0f);
    tank.amount(100.0f);
    EXPECT_EQ(tank.amount(), 100.0f);
    tank.amount(-5.0f);
    EXPECT_EQ(tank.amount(), 0.0f);
    tank.amount(40.0f);
    // NaN leaves the 40 in place and logs the only line; the amount above capacity and the
    // negative one are handled without a message.
    tank.amount(std::nanf(""));
    EXPECT_EQ(tank.amount(), 40.0f);
    EXPECT_EQ(log.Lines().size(), 1u);
}

struct FuelDrive
{
    // Starts at z = -300 on ground that reaches to z = 512, which leaves room to drive forward.
    // The listener keeps a pointer to this object, so it must stay where it was built.
    FuelDrive()
        : ground(0.0f), truck(*ground.world, ground.OnGround(0.0f, -300.0f, kTruckRideHeight), {}, {}, 1)
    {
        tank.AddOutOfFuelListener([this] { ++outOfFuel; });
    }

    void Run(float seconds)
    {
        // Rounds to the nearest number of steps, 60 for one second, so that a quotient just under
        // a whole number does not lose a step.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i)
        {
            truck.Step(kStep, tank);
            ground.world->Step(kStep);
        }
    }

    // Declared before the truck, whose constructor needs the physics world to exist.
    DrivingGround ground;
    VehicleModel truck;
    FuelTank tank; ///< the truck's tank, as its fuel module would hold it
    int outOfFuel = 0;
};

TEST(FuelTankTest, TheTruckBurnsFuelWhileDrivingAndNoneWhileParked)
{
    FuelDrive drive;
    // Lets the truck drop and settle first. After that the comparisons are exact, because a parked
    // truck has neither load nor distance to burn fuel for.
    drive.Run(1.0f);
    const float settled = drive.tank.amount();
    const float settledDistance = drive.truck.DistanceTravelled();
    EXPECT_LT(settledDistance, 0.05f) << "dropping onto its springs";
    drive.Run(10.0f);
    EXPECT_EQ(drive.tank.amount(), settled);
    EXPECT_EQ(drive.truck.DistanceTravelled(), settledDistance);
    EXPECT_EQ(drive.truck.EngineLoad(), 0.0f);

    drive.truck.SetThrottle(1.0f);
    drive.Run(10.0f);
    const float burnt = 100.0f - drive.tank.amount();
    // At least the load share; the distance share comes on top.
    EXPECT_GT(burnt, 0.25f * 0.3f * 10.0f);
    // The lower bound asks for an average load above 30%, or 0.75 in ten seconds. The upper one is
    // full load throughout, 2.5, plus 3 per kilometre and a small tolerance.
    EXPECT_LT(burnt, 0.25f * 10.0f + 3.0f * drive.truck.DistanceTravelled() / 1000.0f + 0.01f);
    EXPECT_GT(drive.truck.DistanceTravelled(), 100.0f);
}

TEST(FuelTankTest, AnEmptyTankStopsThePullUntilRefilled)
{
    FuelDrive drive;
    drive.tank.amount(0.0f);
    drive.truck.SetThrottle(1.0f);
    drive.Run(5.0f);
    EXPECT_LT(std::abs(drive.truck.SpeedKmh()), 0.5f);
    EXPECT_EQ(drive.truck.EngineLoad(), 0.0f);
    // One notification, although the throttle was held for 300 steps with the tank empty.
    EXPECT_EQ(drive.outOfFuel, 1);

    drive.tank.amount(100.0f);
    // The throttle is still fully open from before, so the refill alone brings the pull back.
    drive.Run(5.0f);
    EXPECT_GT(drive.truck.SpeedKmh(), 20.0f);

    // Running dry on the move: notified once, and the truck only coasts from then on.
    drive.tank.amount(0.05f);
    // At full load 0.05 lasts about 0.2 seconds, so the tank runs dry well within this second.
    drive.Run(1.0f);
    EXPECT_EQ(drive.outOfFuel, 2);
    const float dryAt = drive.truck.SpeedKmh();
    drive.Run(5.0f);
    EXPECT_LT(drive.truck.SpeedKmh(), dryAt);
    EXPECT_EQ(drive.outOfFuel, 2);
}

} // namespace
} // namespace engine::vehicle
