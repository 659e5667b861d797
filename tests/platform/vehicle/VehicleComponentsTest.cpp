/*
 * Tests the vehicle components as a game uses them: scene objects on a sloped or level terrain,
 * stepped by the engine. The fixture builds ground, truck and trailer, in that order, since each
 * one is placed by means of the one before. Tests then feed throttle, brakes and steering through
 * the truck's input handler, let simulated time pass and read the controller, fuel, hitch, sounds,
 * trigger zones or skid marks. The fixture's pointers refer to the latest ground and truck, so a
 * test that makes a new engine must build both again.
 */
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/HeightFieldCollider.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/vehicle/BrakeSound.h"
#include "platform/vehicle/EngineSound.h"
#include "platform/vehicle/FuelModule.h"
#include "platform/vehicle/MobileInputProvider.h"
#include "platform/vehicle/SkidMarkContainer.h"
#include "platform/vehicle/SkidMarks.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/TrailerHitchModule.h"
#include "platform/vehicle/TrailerModule.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInputHandler.h"
#include "support/EngineTest.h"
#include "tests/platform/vehicle/DrivingGround.h"

#include <cmath>
#include <string>
#include <vector>

namespace engine::vehicle
{
namespace
{

using testing::kTrailerRideHeight;
using testing::kTruckRideHeight;

class VehicleComponentsTest : public testing_support::EngineTest
{
protected:
    /// A 1 km terrain that rises along +z at `grade` (0.1 = 10%), with its height-field collider.
    void MakeGround(float grade)
    {
        m_grade = grade;
        SceneObject* object = Make("Terrain");
        // Moving the terrain back by half its 1024 m size centres it, so x and z run from -512 to
        // 512 around the origin.
        object->Node().SetPosition({-512.0f, 0.0f, -512.0f});
        m_terrain = object->AddComponent<Terrain>();
        // The extra metre keeps the height range above zero on level ground, where the division
        // below would otherwise be by zero.
        HeightGrid grid(257, {1024.0f, 1024.0f * grade + 1.0f, 1024.0f});
        std::vector<float> heights;
        // Rows along x are written one after another for growing z. Samples lie 4 m apart and are
        // stored as a fraction of the height range: at grade 0.1 the last row is 256 * 4 * 0.1 =
        // 102.4 m, stored as 102.4 / 103.4, about 0.99.
        for (int z = 0; z < 257; ++z)
            for (int x = 0; x < 257; ++x)
                heights.push_back(static_cast<float>(z) * 4.0f * grade / grid.Size().y);
        grid.SetHeights(heights);
        m_terrain->SetGrid(grid);
        object->AddComponent<HeightFieldCollider>();
    }

    Quaternion Heading() const
    {
        // The angle is negative because a positive turn about the right axis dips the nose, and
        // the ground rises along +z. A grade of 0.1 gives about -5.7 degrees.
        return Quaternion::AngleAxis(-std::atan(m_grade) * 180.0f / 3.14159265f, Vector3::Right());
    }

    /// A truck standing on the ground at (x, z), driven by the game's inputs.
    SceneObject* MakeTruck(float x, float z, const FuelSettings* fuel = nullptr)
    {
        SceneObject* truck = Make("Truck");
        truck->SetTag("Vehicle");
        truck->Node().SetPosition({x, m_terrain->SampleHeight(x, z) + kTruckRideHeight, z});
        truck->Node().SetRotation(Heading());
        // Custom fuel settings have to be on the object before the controller, which provides a
        // fuel module itself when the test brings none.
        if (fuel)
            truck->AddComponent<FuelModule>(*fuel);
        m_truck = truck->AddComponent<VehicleController>();
        truck->AddComponent<TrailerHitchModule>();
        // Automatic input would replace the values the tests set, so it is turned off before the
        // first step.
        Input().SetAutoInput(false);
        return truck;
    }

    /// A trailer parked straight behind the truck, `gap` metres between the coupling points.
    SceneObject* MakeTrailer(float gap)
    {
        const TrailerSettings settings;
        // The hitch point goes through the truck's node and so follows its tilt, while the gap is
        // measured along world z. The trailer itself gets no rotation, which suits level ground.
        // m_truck must be set before this is called.
        const Vector3 hitchAt =
            m_truck->Node().TransformPoint(m_truck->Settings().hitchPoint) - Vector3{0, 0, gap};
        Vector3 position = hitchAt - settings.hitchPoint;
        position.y = m_terrain->SampleHeight(position.x, position.z) + kTrailerRideHeight;
        SceneObject* trailer = Make("Trailer");
        trailer->Node().SetPosition(position);
        trailer->AddComponent<TrailerModule>();
        return trailer;
    }

    VehicleInputHandler& Input() { return *m_truck->InputHandler(); }
    void Set(float throttle, float brakes, float steering)
    {
        Input().SetThrottle(throttle);
        Input().SetBrakes(brakes);
        Input().SetSteering(steering);
    }
    Vector3 TruckPosition() const { return m_truck->Node().Position(); }
    Vector3 Forward() const { return m_truck->Node().Forward(); }

    // MakeGround() stores the grade for Heading(), so a truck made later stands parallel to the
    // slope.
    float m_grade = 0.0f;
    Terrain* m_terrain = nullptr;
    VehicleController* m_truck = nullptr;
};

// Only the controller and the hitch module are added here, so body, input handler and fuel module
// must come from the controller. They are expected at once, before a frame has run; the driving
// model is asked for after a second of stepping.
TEST_F(VehicleComponentsTest, TheControllerAddsWhatItNeeds)
{
    MakeGround(0.0f);
    SceneObject* truck = MakeTruck(0, 0);
    ASSERT_NE(truck->GetComponent<RigidBody>(), nullptr);
    EXPECT_EQ(truck->GetComponent<RigidBody>()->Mass(), 10000.0f);
    EXPECT_TRUE(truck->GetComponent<RigidBody>()->Body().IsSet());
    EXPECT_NE(m_truck->InputHandler(), nullptr);
    ASSERT_NE(m_truck->Fuel(), nullptr);
    EXPECT_EQ(m_truck->Fuel()->amount(), 100.0f);
    E().StepSeconds(1.0);
    ASSERT_NE(m_truck->Model(), nullptr);
    EXPECT_EQ(m_truck->WheelsInContact(), 6);
}

TEST_F(VehicleComponentsTest, ATruckFromATemplateDrives)
{
    MakeGround(0.0f);
    const auto truckTemplate = MakeTemplate("Truck",
                                            [](Engine& engine)
                                            {
                                                SceneObject* truck = engine.CreateObject("Truck");
                                                truck->SetTag("Vehicle");
                                                truck->AddComponent<VehicleController>();
                                                truck->AddComponent<TrailerHitchModule>();
                                                return truck;
                                            });
    SceneObject* truck = E().Instantiate(*truckTemplate);
    truck->Node().SetPosition({0, m_terrain->SampleHeight(0, 0) + kTruckRideHeight, 0});
    // MakeTruck() is not used here, so the pointer behind Input() and Set() has to be filled in by
    // hand.
    m_truck = truck->GetComponent<VehicleController>();
    // Exactly one body and one collider: a copy made from the template must not end up with a
    // second set beside those the controller brings.
    EXPECT_EQ(truck->GetComponents<RigidBody>().size(), 1u);
    EXPECT_EQ(truck->GetComponents<Collider>().size(), 1u);
    Input().SetAutoInput(false);
    Set(1, 0, 0);
    E().StepSeconds(5.0);
    EXPECT_GT(TruckPosition().z, 10.0f);
}

TEST_F(VehicleComponentsTest, ClimbsUnderThrottleAndBrakesToAStop)
{
    MakeGround(0.12f);
    MakeTruck(0, -400);
    E().StepSeconds(1.0);
    const Vector3 start = TruckPosition();
    Set(1, 0, 0);
    E().StepSeconds(20.0);
    const Vector3 climbed = TruckPosition();
    EXPECT_GT(climbed.z - start.z, 80.0f);
    // The limit lies a little under the real grade of 0.12. For 80 m forward the slope gives 9.6 m
    // of height and the test asks for more than 8 m.
    EXPECT_GT(climbed.y - start.y, 0.1f * (climbed.z - start.z));
    EXPECT_GT(m_truck->SpeedKmh(), 20.0f);

    Set(0, 1, 0);
    // A negative value means not stopped yet, and it also keeps the loop going. A truck that is
    // slow enough at frame 90 is recorded as 1.5 s; one that never stops leaves -1 after 480
    // frames and fails the first check below.
    float stoppedAfter = -1.0f;
    for (int frame = 0; frame < 8 * 60 && stoppedAfter < 0; ++frame)
    {
        E().Step();
        if (std::abs(m_truck->SpeedKmh()) < 0.5f)
            stoppedAfter = static_cast<float>(frame) / 60.0f;
    }
    EXPECT_GE(stoppedAfter, 0.0f) << "still rolling at " << m_truck->SpeedKmh() << " km/h";
    EXPECT_LT(stoppedAfter, 6.0f);
}

TEST_F(VehicleComponentsTest, SteeringTurnsTheWayItIsAsked)
{
    for (const float steering : {-1.0f, 1.0f})
    {
        SCOPED_TRACE(steering);
        // A new engine for each direction keeps the first truck and its terrain out of the second
        // pass.
        MakeEngine();
        MakeGround(0.0f);
        MakeTruck(0, 0);
        Set(1, 0, 0);
        E().StepSeconds(4.0);
        const Vector3 heading = Forward();
        const float startX = TruckPosition().x;
        Set(0.5f, 0, steering);
        E().StepSeconds(3.0);
        // Right is +x; turning right swings the nose from +z towards +x.
        EXPECT_GT(Vector3::Cross(heading, Forward()).y * steering, 0.3f);
        // Multiplying by the steering sign lets one limit serve both directions: 5 m to the left
        // is -5 * -1 = 5, just as 5 m to the right is.
        EXPECT_GT((TruckPosition().x - startX) * steering, 3.0f);
    }
}

TEST_F(VehicleComponentsTest, StaysOnTheGroundForHalfAMinute)
{
    MakeGround(0.08f);
    MakeTruck(0, -300);
    // Throttle is full for seconds 0 to 23 and brakes are full from 24 on. Steering changes side
    // every three seconds and goes on under braking. Contact, tilt and height are checked after
    // each second, so a failure names the moment it began.
    for (int second = 0; second < 30; ++second)
    {
        // Up the hill, a slalom, a stop.
        Set(second < 24 ? 1.0f : 0.0f, second >= 24 ? 1.0f : 0.0f, second % 6 < 3 ? 0.4f : -0.4f);
        E().StepSeconds(1.0);
        const Vector3 p = TruckPosition();
        ASSERT_GE(m_truck->WheelsInContact(), 4) << "at " << second << " s";
        ASSERT_GT(m_truck->Node().Up().y, 0.9f) << "at " << second << " s";
        ASSERT_NEAR(p.y - m_terrain->SampleHeight(p.x, p.z), kTruckRideHeight, 0.6f)
            << "at " << second << " s";
    }
}

TEST_F(VehicleComponentsTest, SameInputsGiveTheSameTrajectory)
{
    // Each run starts from a new engine and repeats the same weave, two seconds right and two
    // seconds left, so nothing but the simulation itself could make the paths differ.
    auto run = [this]
    {
        MakeEngine();
        MakeGround(0.1f);
        MakeTruck(0, -300);
        std::vector<Vector3> path;
        for (int second = 0; second < 12; ++second)
        {
            Set(1.0f, 0.0f, second % 4 < 2 ? 0.6f : -0.6f);
            E().StepSeconds(1.0);
            path.push_back(TruckPosition());
        }
        return path;
    };
    const std::vector<Vector3> first = run();
    const std::vector<Vector3> second = run();
    ASSERT_EQ(first.size(), second.size());
    // Positions are compared for exact equality, without a tolerance, because a tiny difference
    // would grow with further steps.
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "after " << i + 1 << " s";
}

TEST_F(VehicleComponentsTest, FuelBurnsWhileDrivingOnly)
{
    MakeGround(0.0f); // on a slope a released truck rolls, and rolling burns by the kilometre
    MakeTruck(0, -300);
    E().StepSeconds(1.0); // the springs settle
    const float settled = m_truck->Fuel()->amount();
    // Settling may cost a trace of fuel, so the amount after it becomes the reference for the
    // exact comparison that follows.
    EXPECT_GT(settled, 99.99f);
    E().StepSeconds(10.0);
    EXPECT_EQ(m_truck->Fuel()->amount(), settled) << "parked with the throttle released";
    Set(1, 0, 0);
    E().StepSeconds(20.0);
    const float afterDriving = m_truck->Fuel()->amount();
    EXPECT_LT(afterDriving, 99.0f);
    // The truck is braked and then left alone for a second before the next reading, so that fuel
    // used while stopping is already counted in it.
    Set(0, 1, 0);
    E().StepSeconds(3.0);
    Set(0, 0, 0);
    E().StepSeconds(1.0);
    const float parked = m_truck->Fuel()->amount();
    E().StepSeconds(10.0);
    EXPECT_EQ(m_truck->Fuel()->amount(), parked);
}

TEST_F(VehicleComponentsTest, OutOfFuelIsRaisedOnceEachTimeTheTankRunsDry)
{
    MakeGround(0.05f);
    // At full load 40 per second empties the tank of 100 in 2.5 s. The eight seconds of driving
    // still suffice when the load averages only about a third.
    const FuelSettings thirsty{.capacity = 100.0f, .perSecondAtFullLoad = 40.0f, .perKilometre = 3.0f};
    MakeTruck(0, -300, &thirsty);
    FuelModule& fuel = *m_truck->Fuel();
    int notifications = 0;
    fuel.AddOutOfFuelListener([&] { ++notifications; });
    Set(1, 0, 0);
    E().StepSeconds(8.0);
    EXPECT_EQ(fuel.amount(), 0.0f);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(m_truck->EngineLoad(), 0.0f) << "an empty tank stops the engine pulling";
    // Five more seconds on an empty tank with the throttle held must not raise the event again.
    E().StepSeconds(5.0);
    EXPECT_EQ(notifications, 1);

    // Refilling both brings the engine back and rearms the event, so the second time the tank runs
    // dry counts as number two.
    fuel.amount(100.0f);
    E().StepSeconds(1.0);
    EXPECT_GT(m_truck->EngineLoad(), 0.0f);
    E().StepSeconds(8.0);
    EXPECT_EQ(notifications, 2);
}

TEST_F(VehicleComponentsTest, ATrailerInReachCouplesOnRequestAndFollows)
{
    MakeGround(0.0f);
    SceneObject* truck = MakeTruck(0, 0);
    SceneObject* trailer = MakeTrailer(0.5f);
    E().StepSeconds(0.5);
    auto* hitch = truck->GetComponent<TrailerHitchModule>();
    ASSERT_TRUE(hitch->TrailerInReach());
    // The request is a flag that the next step consumes, as the check after it shows. One request
    // therefore toggles the coupling once and does not undo itself on the following frame.
    Input().RequestTrailerAttachDetach();
    E().Step();
    EXPECT_TRUE(hitch->IsCoupled());
    EXPECT_EQ(hitch->CoupledTrailer(), trailer->GetComponent<TrailerModule>());
    EXPECT_FALSE(Input().TrailerAttachDetachRequested());

    const Vector3 start = trailer->Node().Position();
    Set(1, 0, 0);
    E().StepSeconds(10.0);
    EXPECT_GT(trailer->Node().Position().z - start.z, 30.0f);
    EXPECT_LT(
        Vector3::Distance(hitch->WorldPoint(), trailer->GetComponent<TrailerModule>()->HitchWorldPoint()),
        0.3f);

    // The next request lets it go.
    Input().RequestTrailerAttachDetach();
    E().Step();
    EXPECT_FALSE(hitch->IsCoupled());
    EXPECT_FALSE(trailer->GetComponent<TrailerModule>()->IsCoupled());

    // Destroying the trailer while it hangs on the hitch ends the coupling cleanly.
    Set(0, 0, 0);
    // Only one frame has passed since the release, so the trailer is still close enough to be
    // coupled again.
    Input().RequestTrailerAttachDetach();
    E().Step();
    ASSERT_TRUE(hitch->IsCoupled());
    E().Destroy(trailer);
    // From here the trailer pointer is not used any more; the hitch has to report the loss by
    // itself.
    E().StepFrames(2);
    EXPECT_FALSE(hitch->IsCoupled());
    EXPECT_EQ(hitch->CoupledTrailer(), nullptr);
}

TEST_F(VehicleComponentsTest, ATrailerOutOfReachStaysAlone)
{
    MakeGround(0.0f);
    SceneObject* truck = MakeTruck(0, 0);
    SceneObject* trailer = MakeTrailer(4.0f);
    E().StepSeconds(0.5);
    auto* hitch = truck->GetComponent<TrailerHitchModule>();
    EXPECT_FALSE(hitch->TrailerInReach());
    Input().RequestTrailerAttachDetach();
    // The start is taken before the step that handles the request, so a pull on the trailer from a
    // wrong coupling would show in the distance.
    const Vector3 start = trailer->Node().Position();
    Set(1, 0, 0);
    E().StepSeconds(5.0);
    EXPECT_FALSE(hitch->IsCoupled());
    EXPECT_LT(Vector3::Distance(trailer->Node().Position(), start), 0.1f);
}

TEST_F(VehicleComponentsTest, AutomaticInputComesFromTheMobileProvider)
{
    MakeGround(0.0f);
    MakeTruck(0, 0);
    // The controls sit on an object of their own and the test never links them to the truck; the
    // input handler has to find the provider itself.
    SceneObject* controls = Make("Controls");
    auto* provider = controls->AddComponent<MobileInputProvider>();
    auto* wheel = controls->AddComponent<SteeringWheel>();
    Input().SetAutoInput(true);

    provider->steeringInputType(SteeringInputType::Buttons);
    provider->SetThrottleButton(true);
    provider->SetLeftButton(true);
    E().Step();
    EXPECT_EQ(Input().Throttle(), 1.0f);
    EXPECT_EQ(Input().Steering(), -1.0f);

    provider->steeringInputType(SteeringInputType::SteeringWheel);
    // The wheel is pressed before it is turned, and the 90 degrees then read as half steering.
    // Turned to 1000 degrees it must stop at full steering, which is checked without a step
    // because the clamped value is available at once.
    wheel->Press();
    wheel->SetAngle(90.0f);
    E().Step();
    EXPECT_FLOAT_EQ(Input().Steering(), 0.5f);
    wheel->SetAngle(1000.0f);
    EXPECT_EQ(wheel->ClampedValue(), 1.0f);
    wheel->Release();
    E().StepSeconds(1.0);
    EXPECT_EQ(wheel->ClampedValue(), 0.0f) << "a released wheel springs back";

    // Input set by the game is kept as it is.
    Input().SetAutoInput(false);
    // The provider is still in the scene with its throttle held and its wheel at zero. If
    // automatic input still had a say, the next step would replace 0.25.
    Input().SetSteering(0.25f);
    E().Step();
    EXPECT_EQ(Input().Steering(), 0.25f);
    // Pins the number behind the enumerator, so that inserting or reordering values does not go
    // unnoticed.
    EXPECT_EQ(static_cast<int>(SteeringInputType::Screen), 3);
}

TEST_F(VehicleComponentsTest, DrivingIntoATriggerZoneReportsTheTrucksCollider)
{
    // Records the tag of the object behind each collider that enters, one entry per report, so a
    // double report shows up as a second element.
    class ZoneWatcher : public Component
    {
    public:
        std::vector<std::string> tags;

    protected:
        void OnTriggerEntered(Collider& other) override { tags.push_back(other.Object().Tag()); }
    };
    MakeGround(0.0f);
    MakeTruck(0, 0);
    SceneObject* zone = Make("Goal");
    zone->Node().SetPosition({0, 2, 40});
    zone->AddComponent<BoxCollider>(Vector3{10, 4, 4})->isTrigger(true);
    auto* watcher = zone->AddComponent<ZoneWatcher>();
    Set(1, 0, 0);
    E().StepSeconds(3.0);
    // After three seconds the truck must not have reached the zone yet; otherwise the later check
    // could pass on an overlap present from the start.
    EXPECT_TRUE(watcher->tags.empty());
    E().StepSeconds(10.0);
    // Comparing the whole list demands exactly one report for the entire pass, not just at least
    // one.
    EXPECT_EQ(watcher->tags, std::vector<std::string>{"Vehicle"});
}

TEST_F(VehicleComponentsTest, HardBrakingLeavesSkidMarksInTheContainer)
{
    MakeGround(0.0f);
    SceneObject* truck = MakeTruck(0, -300);
    truck->AddComponent<SkidMarks>();
    Set(1, 0, 0);
    E().StepSeconds(15.0);
    // Driving without braking must not create the container; it appears only once there is a mark
    // to keep.
    EXPECT_EQ(E().FindObject("SkidContainer"), nullptr);
    // Steering is added to full braking at speed.
    Set(0, 1, 0.6f);
    E().StepSeconds(3.0);
    SceneObject* container = E().FindObject("SkidContainer");
    ASSERT_NE(container, nullptr);
    EXPECT_GT(container->GetComponent<SkidMarkContainer>()->Segments().size(), 0u);
}

TEST_F(VehicleComponentsTest, EngineAndBrakeSoundsFollowTheTruck)
{
    MakeGround(0.0f);
    SceneObject* truck = MakeTruck(0, 0);
    // This is the module the controller provided, since the truck was made without fuel settings.
    auto* fuel = truck->GetComponent<FuelModule>();
    // The source and its clip are in place before the sound component joins the same object. The
    // truck is passed along so that the new object belongs to it.
    const auto addSound = [&](const char* name)
    {
        SceneObject* object = Make(name, truck);
        auto* source = object->AddComponent<AudioSource>();
        source->SetClip(name);
        return source;
    };
    AudioSource* engineNote = addSound("Engine");
    const EngineSound& engine = *engineNote->Object().AddComponent<EngineSound>();
    AudioSource* brakes = addSound("Brake");
    brakes->Object().AddComponent<BrakeSound>();

    E().StepSeconds(1.0);
    EXPECT_TRUE(engineNote->IsPlaying()) << "the engine idles";
    EXPECT_NEAR(engineNote->Pitch(), engine.idlePitch, 0.05f);
    EXPECT_FALSE(brakes->IsPlaying());

    Set(1.0f, 0.0f, 0.0f);
    E().StepSeconds(4.0);
    EXPECT_GT(engineNote->Pitch(), engine.idlePitch + 0.3f) << "pitch rises with speed and load";
    EXPECT_GT(engineNote->Volume(), engine.idleVolume + 0.1f);

    Set(0.0f, 1.0f, 0.0f);
    E().StepFrames(2);
    EXPECT_TRUE(brakes->IsPlaying()) << "braking at speed";
    // Eight seconds cover both the stop and the reversing that follows while the pedal stays down,
    // so the silence is checked in the second phase.
    E().StepSeconds(8.0);
    EXPECT_LT(m_truck->SpeedKmh(), 0.0f) << "held at a standstill, the brake pedal reverses";
    EXPECT_FALSE(brakes->IsPlaying()) << "silent once stopped, and while reversing";

    // Frames still run at time scale zero, which lets the sound react to the pause. A pause holds
    // the source, whereas the empty tank below ends playback.
    E().SetTimeScale(0.0f);
    E().StepFrames(2);
    EXPECT_TRUE(engineNote->IsPaused()) << "held while the game is paused";
    E().SetTimeScale(1.0f);
    E().StepFrames(2);
    EXPECT_FALSE(engineNote->IsPaused());

    fuel->amount(0.0f);
    E().StepFrames(2);
    EXPECT_FALSE(engineNote->IsPlaying()) << "an empty tank stops the engine";
}

} // namespace
} // namespace engine::vehicle
