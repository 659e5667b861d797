/*
 * Checks that shifting the world origin during a drive goes unnoticed. BuildYard sets up a truck,
 * a trailer and their surroundings with a very low shift threshold. The main test then drives
 * until ten shifts have happened and compares the frame-to-frame changes at shifts with those of
 * ordinary frames. Positions are compared across shifts by adding the manager's origin back on. A
 * second test repeats the idea in the free roam level, where the camera carries the origin.
 */
#include "LevelTest.h"
#include "content/levels/ChaseCamera.h"
#include "content/levels/LevelScene.h"
#include "content/levels/StreamedWorld.h"
#include "content/vehicles/TrailerTemplate.h"
#include "content/vehicles/TruckTemplate.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/HeightFieldCollider.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Camera.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/vehicle/SkidMarkContainer.h"
#include "platform/vehicle/TrailerHitchModule.h"
#include "platform/vehicle/VehicleInputHandler.h"
#include "platform/vehicle/VehicleModel.h"
#include "world/streaming/TerrainLoaderManager.h"
#include "world/streaming/origin/FloatingPointFix.h"
#include "world/streaming/origin/FloatingPointFixMember.h"
#include "world/streaming/origin/FloatingPointFixParticleSystem.h"

#include <cmath>
#include <gtest/gtest.h>

namespace content_test
{
namespace
{

using engine::Vector3;
using Veldra::Vector3Double;

/// A truck towing a trailer at full throttle over flat ground, with the floating origin on the
/// truck and a threshold so low that it shifts every few seconds; the ground, the trailer, the
/// chase camera, the skid marks and a cloud of world-space dust are enrolled.
class FloatingOriginDriveTest : public LevelTest
{
protected:
    void BuildYard()
    {
        m_manager = Make("Terrain Loader Manager")->AddComponent<Veldra::TerrainLoaderManager>();
        m_ground = Make("Ground");
        // The ground stays inactive while it gets its position, its height grid and its collider,
        // and is switched on once all of them are in place.
        m_ground->SetActive(false);
        // The terrain is 3000 m wide and starts at its corner, so this offset puts its middle at
        // the origin, under the truck.
        m_ground->Node().SetPosition({-1500.0f, 0.0f, -1500.0f});
        m_ground->AddComponent<engine::Terrain>()->SetGrid(engine::HeightGrid(33, {3000.0f, 10.0f, 3000.0f}));
        m_ground->AddComponent<engine::HeightFieldCollider>();
        m_ground->SetActive(true);

        m_trailer = E().Instantiate(*content::TrailerTemplate::Get());
        // The trailer starts behind the truck at the coupling offset, and both start 5 cm above
        // their ride height and drop onto their wheels.
        m_trailer->Node().SetPosition(
            {0.0f, content::TrailerTemplate::kRideHeight + 0.05f, -content::TruckTemplate::kTrailerOffset});
        m_truck = E().Instantiate(*content::TruckTemplate::Make(100.0f));
        m_truck->Node().SetPosition({0.0f, content::TruckTemplate::kRideHeight + 0.05f, 0.0f});
        m_truck->AddComponent<Veldra::FloatingPointFix>()->threshold = 15.0f;

        engine::SceneObject* camera = Make("Main Camera");
        camera->AddComponent<content::ChaseCamera>();
        camera->AddComponent<engine::Camera>();
        m_camera = camera;

        m_dust = Make("Dust")->AddComponent<engine::ParticleSystem>();
        m_dust->settings.simulationSpace = engine::ParticleSimulationSpace::World;
        // No steady emission, no speed and a lifetime of 1000 s leave exactly one particle that
        // hangs still and outlives the run, so its world position can be compared at the end.
        m_dust->settings.rateOverTime = 0.0f;
        m_dust->settings.startSpeed = 0.0f;
        m_dust->settings.startLifetime = 1000.0f;
        m_dust->Node().SetPosition({5.0f, 1.0f, 5.0f});
        // The node is placed before the particle is emitted, because a particle in world space
        // does not follow its node afterwards.
        m_dust->Emit(1);
        m_dust->Object().AddComponent<Veldra::FloatingPointFixParticleSystem>();

        m_skids = engine::vehicle::SkidMarkContainer::FindOrCreate(E());
        m_skids->Add({{2, 0, 2}, {3, 0, 2}, {0, 1, 0}, 1.0f});
        // The truck is not in this list because it carries the FloatingPointFix itself, and the
        // dust has its own component for moving particles. An object left out of all three would
        // stay behind at the first shift.
        for (engine::SceneObject* member : {m_ground, m_trailer, camera, &m_skids->Object()})
            member->AddComponent<Veldra::FloatingPointFixMember>();
    }

    /// Unshifted world position of an engine position.
    Vector3Double World(Vector3 p) const { return Vector3Double(p) + m_manager->GetOrigin(); }

    Veldra::TerrainLoaderManager* m_manager = nullptr;
    engine::SceneObject* m_ground = nullptr;
    engine::SceneObject* m_trailer = nullptr;
    engine::SceneObject* m_truck = nullptr;
    engine::SceneObject* m_camera = nullptr;
    engine::ParticleSystem* m_dust = nullptr;
    engine::vehicle::SkidMarkContainer* m_skids = nullptr;
};

/// What is watched from frame to frame.
struct Pose
{
    double speed;   ///< m/s
    double height;  ///< m
    double heading; ///< degrees
    double trailerGap, cameraGap; ///< m from the truck
};

double Distance(Vector3 a, Vector3 b)
{
    return Vector3::Distance(a, b);
}

// A shift may not change speed, height, heading or the gaps to trailer and camera by more than an
// ordinary frame of the same drive does. The ordinary frames thus set the limit, and no fixed
// tolerances have to be tuned to the vehicle.
TEST_F(FloatingOriginDriveTest, TenShiftsLeaveNoJumpInTheDrive)
{
    BuildYard();
    E().StepFrames(60); // settle on the wheels, couple the trailer
    auto* hitch = m_truck->GetComponent<engine::vehicle::TrailerHitchModule>();
    ASSERT_TRUE(hitch->IsCoupled());
    // Automatic input is switched off before the throttle is set, so that the full throttle of the
    // next line is meant to last for the whole drive.
    Controller()->InputHandler()->SetAutoInput(false);
    Controller()->InputHandler()->SetThrottle(1.0f);

    // The body ids are noted before the first measured frame; finding the same ids at the end
    // shows that the shifts moved the bodies and did not create them anew.
    const engine::BodyId groundBody = m_ground->GetComponent<engine::Collider>()->Body();
    const engine::BodyId truckBody = m_truck->GetComponentInChildren<engine::Collider>()->Body();
    const Vector3Double dust = World(m_dust->Particles()[0].position);
    const Vector3Double skid = World(m_skids->Node().TransformPoint(m_skids->Segments()[0].from));
    const Vector3Double groundCorner = World(m_ground->Node().Position());
    const Vector3Double start = World(m_truck->Node().Position());
    const float odometer = Controller()->Model()->DistanceTravelled();

    auto pose = [&]
    {
        const Vector3 forward = m_truck->Node().Forward();
        return Pose{m_truck->GetComponent<engine::RigidBody>()->Velocity().Magnitude(), m_truck->Node().Position().y,
                    std::atan2(forward.x, forward.z) * 57.2957795, Distance(m_trailer->Node().Position(), m_truck->Node().Position()),
                    Distance(m_camera->Node().Position(), m_truck->Node().Position())};
    };
    // The largest change of each watched value in one step, without and with a shift.
    Pose calm{0, 0, 0, 0, 0}, atShift{0, 0, 0, 0, 0};
    // Each field keeps its own largest change, so the five maxima may come from five different
    // frames.
    auto widen = [](Pose& most, const Pose& a, const Pose& b)
    {
        most.speed = std::max(most.speed, std::abs(a.speed - b.speed));
        most.height = std::max(most.height, std::abs(a.height - b.height));
        most.heading = std::max(most.heading, std::abs(a.heading - b.heading));
        most.trailerGap = std::max(most.trailerGap, std::abs(a.trailerGap - b.trailerGap));
        most.cameraGap = std::max(most.cameraGap, std::abs(a.cameraGap - b.cameraGap));
    };
    int shifts = 0;
    Pose before = pose();
    // The loop ends at the tenth shift. The limit of 1800 frames only stops a truck that never
    // gets far enough, and the count is asserted afterwards.
    for (int frame = 0; frame < 1800 && shifts < 10; ++frame)
    {
        // The origin is read before the step and compared after it, since a shift happens inside
        // Step and shows only as a changed origin.
        const Vector3Double origin = m_manager->GetOrigin();
        E().Step();
        const Pose after = pose();
        const bool shifted = m_manager->GetOrigin().x != origin.x || m_manager->GetOrigin().z != origin.z;
        // A frame counts for exactly one of the two records. If a shift frame also went into calm,
        // a jump would raise its own limit and the comparison below could not fail.
        widen(shifted ? atShift : calm, before, after);
        if (shifted)
        {
            ++shifts;
            EXPECT_EQ(Controller()->WheelsInContact(), 6) << "contacts kept at shift " << shifts;
            EXPECT_TRUE(hitch->IsCoupled());
        }
        before = after;
    }
    ASSERT_EQ(shifts, 10);
    EXPECT_LE(atShift.speed, calm.speed + 1e-3);
    EXPECT_LE(atShift.height, calm.height + 1e-3);
    EXPECT_LE(atShift.heading, calm.heading + 1e-3);
    // Were the truck shifted without the trailer, this gap would change by about the length of the
    // shift, far more than the millimetre allowed here.
    EXPECT_LE(atShift.trailerGap, calm.trailerGap + 1e-3);
    EXPECT_LE(atShift.cameraGap, calm.cameraGap + 1e-3);
    EXPECT_GT(before.speed, 5.0) << "the truck was really driving";
    // A shift is no distance driven (fuel burns by the kilometre).
    const Vector3Double moved = World(m_truck->Node().Position()) - start;
    // The odometer is compared with the straight line between start and end, which works because
    // the truck drives without steering. If ten shifts of about 15 m were counted as driving, the
    // difference would be near 150 m instead of under 2 m.
    EXPECT_NEAR(Controller()->Model()->DistanceTravelled() - odometer, std::hypot(moved.x, moved.z), 2.0);

    // Nothing was rebuilt, and what stands still in the world stayed where it was.
    EXPECT_EQ(m_ground->GetComponent<engine::Collider>()->Body(), groundBody);
    EXPECT_EQ(m_truck->GetComponentInChildren<engine::Collider>()->Body(), truckBody);
    // Each pair holds the place now and the place noted before the drive, both in unshifted
    // coordinates. Only x and z are compared, within a centimetre.
    for (const auto& [now, then] : {std::pair{World(m_dust->Particles()[0].position), dust},
                                    std::pair{World(m_skids->Node().TransformPoint(m_skids->Segments()[0].from)), skid},
                                    std::pair{World(m_ground->Node().Position()), groundCorner}})
    {
        EXPECT_NEAR(now.x, then.x, 0.01);
        EXPECT_NEAR(now.z, then.z, 0.01);
    }
}

// This test uses the plain level fixture, since the real level brings its own ground, truck and
// origin. It is skipped where the streamed world has not been generated.
TEST_F(LevelTest, FreeRoamKeepsTheCameraNearTheOriginAndTheWorldInPlace)
{
    if (!content::StreamedWorld::Available())
        GTEST_SKIP() << "the streamed world was not generated";
    LoadLevel(content::LevelProfile::FreeRoam().sceneName);
    // The spawn point is read before the first step, while its position can still serve as the
    // unshifted place to compare the truck with.
    const Vector3 spot = Find(content::LevelScene::kTruckPosition)->Node().Position();
    E().StepFrames(5);
    auto* fix = engine::Camera::Main(E())->Object().GetComponent<Veldra::FloatingPointFix>();
    ASSERT_NE(fix, nullptr) << "the camera carries the floating origin";
    EXPECT_LE(Flat(engine::Camera::Main(E())->Node().Position()), content::StreamedWorld::kOriginThreshold);
    // The truck (and the walls) were enrolled: its unshifted place is where it was spawned.
    const Vector3 truck = content::StreamedWorld::Unshifted(Truck()->Node().Position());
    EXPECT_LT(Flat(truck - spot), 1.0f);
    // The lookup that does not create a manager is used, so the test inspects the one the level
    // set up.
    const auto* manager = Veldra::TerrainLoaderManager::GetInstanceWithoutCreation();
    EXPECT_GE(manager->m_allFloatingPointFixMembers.size(), 3u) << "walls, skid marks and the truck";
    EXPECT_FALSE(m_log.Contains("No Floating Point Fix Instance"));
}

} // namespace
} // namespace content_test
