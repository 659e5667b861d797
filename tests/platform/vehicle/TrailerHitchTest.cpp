/*
 * Checks coupling, towing, release and removal of a trailer directly on the vehicle classes,
 * inside a simulated physics world. A test builds a yard with a chosen gap, drives it through
 * fixed steps and then reads hitch, truck and trailer. They all share the world held by the
 * ground, and in a step the vehicles and the hitch act before that world moves on.
 */
#include "platform/vehicle/TrailerHitch.h"

#include "platform/vehicle/Trailer.h"
#include "platform/vehicle/VehicleModel.h"
#include "tests/platform/vehicle/DrivingGround.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace engine::vehicle
{
namespace
{

using testing::DrivingGround;
using testing::kStep;
using testing::kTrailerRideHeight;
using testing::kTruckRideHeight;

// A truck on level ground with a trailer parked straight behind it, `gap` metres between the two
// coupling points.
struct Yard
{
    // Members are built in declaration order: the ground with its world first, and the truck
    // before the hitch that takes its body. Destruction runs the other way, so the trailer goes
    // while hitch and world still exist.
    explicit Yard(float gap)
        : truck(*ground.world, ground.OnGround(0.0f, 0.0f, kTruckRideHeight), {}, {}, 1),
          hitch(*ground.world, truck.Body(), truck.HitchPoint())
    {
        const TrailerSettings settings;
        const Vector3 hitchAt = truck.Position() + truck.HitchPoint() - Vector3{0.0f, 0.0f, gap};
        // Subtracting the trailer's own hitch offset puts its coupling point, not its origin, at
        // the target. The height is then replaced by the ride height, so `gap` sets the horizontal
        // distance only.
        Vector3 position = hitchAt - settings.hitchPoint;
        position.y = ground.grid.SampleHeight(position.x, position.z) + kTrailerRideHeight;
        trailer = std::make_unique<Trailer>(*ground.world, position, Quaternion{}, settings, 2);
        Run(0.5f);
    }

    void Run(float seconds)
    {
        // Rounding keeps a float quotient that lands just below a whole number from losing a step,
        // as a plain cast would.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i)
        {
            truck.Step(kStep, tank);
            if (trailer)
                trailer->Step(kStep);
            hitch.Step(kStep);
            ground.world->Step(kStep);
        }
    }

    float Gap() const { return Vector3::Distance(hitch.WorldPoint(), trailer->HitchWorldPoint()); }

    DrivingGround ground;
    VehicleModel truck;
    FuelTank tank; ///< the truck's tank, as its fuel module would hold it
    TrailerHitch hitch;
    std::unique_ptr<Trailer> trailer;
};

TEST(TrailerHitchTest, CouplesOnlyATrailerWithinReach)
{
    struct Case
    {
        float gap;
        bool inReach;
    };
    for (const Case c : {Case{0.3f, true}, Case{1.3f, true}, Case{2.5f, false}})
    {
        SCOPED_TRACE(c.gap);
        Yard yard(c.gap);
        // The null entry makes the search prove that it skips empty slots.
        Trailer* candidates[] = {nullptr, yard.trailer.get()};
        EXPECT_EQ(yard.hitch.IsInReach(*yard.trailer), c.inReach);
        EXPECT_EQ(yard.hitch.FindTrailerInReach(candidates), c.inReach ? yard.trailer.get() : nullptr);
        EXPECT_EQ(yard.hitch.ToggleCoupling(candidates), c.inReach);
        EXPECT_EQ(yard.hitch.IsCoupled(), c.inReach);
        EXPECT_EQ(yard.trailer->IsCoupled(), c.inReach);
        EXPECT_EQ(yard.hitch.CoupledTrailer(), c.inReach ? yard.trailer->Body() : BodyId{});
    }
}

TEST(TrailerHitchTest, ACoupledTrailerFollowsTheTruckAndStaysBehindWhenLetGo)
{
    Yard yard(1.2f);
    ASSERT_TRUE(yard.hitch.Couple(*yard.trailer));
    const Vector3 trailerStart = yard.trailer->Position();

    yard.truck.SetThrottle(0.6f);
    yard.Run(4.0f);
    yard.truck.SetSteering(0.3f);
    yard.Run(4.0f);
    EXPECT_LT(yard.Gap(), 0.05f) << "the coupling points were not drawn together";
    EXPECT_GT(Vector3::Distance(yard.trailer->Position(), trailerStart), 40.0f);
    EXPECT_GT(yard.trailer->Uprightness(), 0.95f);
    EXPECT_EQ(yard.trailer->WheelsInContact(), 4);

    Trailer* candidates[] = {yard.trailer.get()};
    EXPECT_FALSE(yard.hitch.ToggleCoupling(candidates)) << "a second request lets go";
    EXPECT_FALSE(yard.trailer->IsCoupled());
    yard.truck.SetSteering(0.0f);
    // The freed trailer gets four seconds to come to rest before its position is taken. The truck
    // keeps its throttle of 0.6 meanwhile, which opens the 20 m gap checked at the end.
    yard.Run(4.0f);
    const Vector3 letGoAt = yard.trailer->Position();
    yard.Run(3.0f);
    EXPECT_LT(Vector3::Distance(yard.trailer->Position(), letGoAt), 0.1f) << "its parking brake did not hold";
    EXPECT_GT(yard.Gap(), 20.0f);
}

TEST(TrailerHitchTest, ATrailerOutOfReachStaysAlone)
{
    Yard yard(2.5f);
    Trailer* candidates[] = {yard.trailer.get()};
    yard.hitch.ToggleCoupling(candidates);
    const Vector3 parked = yard.trailer->Position();
    yard.truck.SetThrottle(1.0f);
    yard.Run(5.0f);
    EXPECT_LT(Vector3::Distance(yard.trailer->Position(), parked), 0.05f);
    EXPECT_GT(yard.Gap(), 20.0f);
}

TEST(TrailerHitchTest, RemovingTheCoupledTrailerLeavesTheHitchFree)
{
    Yard yard(0.5f);
    ASSERT_TRUE(yard.hitch.Couple(*yard.trailer));
    // The trailer is destroyed while still coupled. From here Run() skips it by its null check,
    // but Gap() must not be called, since it dereferences the pointer.
    yard.trailer.reset();
    EXPECT_FALSE(yard.hitch.IsCoupled());
    EXPECT_EQ(yard.hitch.CoupledTrailer(), BodyId{});
    yard.truck.SetThrottle(1.0f);
    yard.Run(2.0f);
    EXPECT_GT(yard.truck.SpeedKmh(), 5.0f);
    // Letting go with nothing on the hitch has to be accepted too.
    yard.hitch.Decouple();
}

} // namespace
} // namespace engine::vehicle
