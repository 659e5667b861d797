/*
 * Exercises the floating origin: when the player strays too far horizontally, the manager's origin
 * moves and enrolled objects are moved back by the same amount. The fixture builds a manager, a
 * player with the floating origin and one enrolled crate. Some tests let a frame trigger the shift
 * through the player's position, while others call SetOrigin directly to pick the exact offset.
 * The checks rest on one rule, that engine position plus origin gives the unshifted place, and
 * also cover the enrolment lists, the single instance and teardown.
 */
#include "world/streaming/origin/FloatingPointFix.h"

#include "platform/engine/ObjectSearch.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/physics/HeightFieldCollider.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInputHandler.h"
#include "support/EngineTest.h"
#include "world/streaming/TerrainLoaderManager.h"
#include "world/streaming/VeldraSessionManager.h"
#include "world/streaming/origin/FloatingPointFixMember.h"
#include "world/streaming/origin/FloatingPointFixParticleSystem.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Veldra;
using engine::ParticleSystem;
using engine::Vector3;

namespace
{

constexpr const char* kNoInstance = "No Floating Point Fix Instance could be found, please add a Floating "
                                    "Point Fix component to the main player / camera object.";

/// A manager without a streamed world, a player carrying the floating origin, and a member.
class FloatingPointFixTest : public testing_support::EngineTest
{
protected:
    FloatingPointFixTest() { Build(); }

    // Also called again by tests that replace the engine or the scene, after which the old
    // pointers no longer count. The floating origin is added before the crate's member because
    // enrolling without one is reported in the log and leaves the member unlisted.
    void Build()
    {
        m_manager = Make("Terrain Loader Manager")->AddComponent<TerrainLoaderManager>();
        m_player = Make("Player");
        m_fix = m_player->AddComponent<FloatingPointFix>();
        m_member = Make("Crate");
        m_member->AddComponent<FloatingPointFixMember>();
    }

    ParticleSystem* MakeParticles(engine::ParticleSimulationSpace space)
    {
        engine::SceneObject* object = Make("Dust");
        auto* system = object->AddComponent<ParticleSystem>();
        system->settings.simulationSpace = space;
        // With no emission over time and no start speed, the two particles from Emit are the whole
        // content and stay where they were born.
        system->settings.rateOverTime = 0.0f;
        system->settings.startSpeed = 0.0f;
        // The position is set before Emit, so particles simulated in world space are born at (900,
        // 3, 650), while local ones sit at zero relative to the object.
        system->Node().SetPosition({900, 3, 650});
        system->Emit(2);
        object->AddComponent<FloatingPointFixParticleSystem>();
        return system;
    }

    TerrainLoaderManager* m_manager = nullptr;
    engine::SceneObject* m_player = nullptr;
    FloatingPointFix* m_fix = nullptr;
    engine::SceneObject* m_member = nullptr;
};

void ExpectNear(Vector3 actual, Vector3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(FloatingPointFixTest, ShiftsOnlyBeyondTheThresholdAndNeverInHeight)
{
    struct Case
    {
        const char* what;
        Vector3 player;
        Vector3 origin;      ///< after the frame
        Vector3 playerAfter; ///< after the frame
    };
    // The horizontal length decides. (800, 700) gives about 1063 and shifts, 999 does not, and
    // (10, -10) at height 25000 counts as about 14. In the last case the shift takes the 1500 in x
    // and leaves the height of 3000 alone.
    const Case cases[] = {
        {"inside the threshold", {999, 50, 0}, {0, 0, 0}, {999, 50, 0}},
        {"length about 1063", {800, 50, 700}, {800, 0, 700}, {0, 50, 0}},
        {"high above the origin", {10, 25000, -10}, {0, 0, 0}, {10, 25000, -10}},
        {"high and far", {-1500, 3000, 0}, {-1500, 0, 0}, {0, 3000, 0}},
    };
    for (const Case& c : cases)
    {
        // An origin moved by one case would carry over into the next, so each case gets a fresh
        // engine and the fixture's pointers are set anew.
        MakeEngine();
        Build();
        // The crate's offset from the player shows that it moves by the same amount. In the second
        // case it goes from (810, 57, 690) to (10, 57, -10), and adding the origin (800, 0, 700)
        // gives the first value back.
        m_member->Node().SetPosition(c.player + Vector3{10, 7, -10});
        m_player->Node().SetPosition(c.player);
        E().Step();
        const Vector3Double origin = m_manager->GetOrigin();
        ExpectNear(static_cast<Vector3>(origin), c.origin, c.what);
        ExpectNear(m_player->Node().Position(), c.playerAfter, c.what);
        // Enrolled objects keep their place in the unshifted world, height included.
        ExpectNear(m_member->Node().Position() + static_cast<Vector3>(origin), c.player + Vector3{10, 7, -10},
                   c.what);
        // Converting back must undo the shift, and in the cases without one it must return the
        // position unchanged.
        ExpectNear(m_fix->ConvertToOriginalSpace(m_player->Node().Position()), c.player, c.what);
    }
}

TEST_F(FloatingPointFixTest, WorldSpaceParticlesMoveAndKeepTheirPlayState)
{
    ParticleSystem* playing = MakeParticles(engine::ParticleSimulationSpace::World);
    ParticleSystem* paused = MakeParticles(engine::ParticleSimulationSpace::World);
    paused->Pause();
    ParticleSystem* local = MakeParticles(engine::ParticleSimulationSpace::Local);
    // Three systems were made, but a local one follows its object and needs no particle shift of
    // its own.
    ASSERT_EQ(m_manager->m_allWorldSpaceParticleSystems.size(), 2u) << "a local system is not enrolled";

    // (900, 3, 650) less the new origin is (100, 3, -50). No frame runs between the shift and the
    // checks, so the particles are read exactly as the shift left them.
    m_manager->SetOrigin({800, 0, 700});
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_TRUE(paused->IsPaused());
    for (ParticleSystem* system : {playing, paused})
        ExpectNear(system->Particles()[0].position, {100, 3, -50}, "world particles");
    ExpectNear(local->Particles()[0].position, {0, 0, 0}, "local particles ride on their object");
}

TEST_F(FloatingPointFixTest, ADestroyedMemberStaysListedUntilTheNextShift)
{
    // Without a floating origin the member cannot take itself off the list.
    E().DestroyImmediate(m_player);
    engine::SceneObject* late = Make("Late");
    // Clearing first makes sure that the message found below comes from the late enrolment.
    m_log.Clear();
    late->AddComponent<FloatingPointFixMember>();
    EXPECT_TRUE(m_log.Contains(kNoInstance)) << "enrolment without a floating origin is reported";
    // The one entry is the fixture's crate, enrolled while the floating origin still existed. The
    // late member was not added.
    ASSERT_EQ(m_manager->m_allFloatingPointFixMembers.size(), 1u);
    // Destroy takes effect during the step. The entry then outlives its object, so code that walks
    // the list must expect members that are gone.
    E().Destroy(m_member);
    E().Step();
    EXPECT_EQ(m_manager->m_allFloatingPointFixMembers.size(), 1u);

    // The shift itself drops entries whose member no longer exists.
    m_manager->SetOrigin({2000, 0, 0});
    EXPECT_TRUE(m_manager->m_allFloatingPointFixMembers.empty());
}

TEST_F(FloatingPointFixTest, AShiftOverManyMembersKeepsOrderAndWorldPlaces)
{
    // More members than the shift looks ahead, some gone, some under a turned and scaled parent.
    engine::SceneObject* carrier = Make("Carrier");
    // The carrier is not enrolled. Its children therefore have to move by the offset in world
    // space, although their local positions are expressed in a frame turned by 90 degrees and
    // scaled by 2.
    carrier->Node().SetPosition({-300, 20, 40});
    carrier->Node().SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
    carrier->Node().SetLocalScale({2, 2, 2});
    struct Listed
    {
        FloatingPointFixMember* member;
        Vector3 unshifted;
        bool stays;
    };
    // The fixture's crate was enrolled first and so heads the list. Its unshifted place is left at
    // zero here and is not compared later.
    std::vector<Listed> listed{{m_member->GetComponent<FloatingPointFixMember>(), {}, true}};
    for (int i = 0; i < 40; ++i)
    {
        engine::SceneObject* object = Make("Crate " + std::to_string(i), i % 3 == 0 ? carrier : nullptr);
        object->Node().SetPosition({10.0f * i, 1.0f * i, -5.0f * i});
        // The position is read back after parenting and placing, so the later comparison starts
        // from what the node really reports. Indices with i % 7 == 2 (2, 9, 16, 23, 30, 37) are
        // marked to go.
        listed.push_back(
            {object->AddComponent<FloatingPointFixMember>(), object->Node().Position(), i % 7 != 2});
    }
    // With the floating origin gone the members cannot take themselves off the list.
    E().DestroyImmediate(m_player);
    // Entry i holds crate i - 1, so the marked entries are 3, 10, 17, 24, 31 and 38. The even ones
    // lose the whole object and the odd ones just the component, which covers both ways for a
    // listed member to vanish.
    for (std::size_t i = 1; i < listed.size(); ++i)
        if (!listed[i].stays && i % 2 == 0)
            E().DestroyImmediate(&listed[i].member->Object());
        else if (!listed[i].stays)
            E().DestroyImmediate(listed[i].member); // the object stays, unenrolled
    // The expected list is thinned without reordering, leaving 41 - 6 = 35 entries that can be
    // compared with the manager's list index by index.
    std::erase_if(listed, [](const Listed& entry) { return !entry.stays; });

    m_manager->SetOrigin({800, 0, 700});
    auto& members = m_manager->m_allFloatingPointFixMembers;
    // Equal sizes show that the shift removed the six dead entries.
    ASSERT_EQ(members.size(), listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i)
    {
        ASSERT_TRUE(members[i] == listed[i].member) << "list order, entry " << i;
        if (i == 0)
            continue;
        ExpectNear(listed[i].member->Node().Position() + Vector3{800, 0, 700}, listed[i].unshifted,
                   "world place after the shift");
    }
}

TEST_F(FloatingPointFixTest, GetOriginIsRoundedToFloats)
{
    // 16777217 is 2^24 + 1, which a float cannot hold, so it rounds to the even neighbour
    // 16777216. -0.1 likewise comes back as the nearest float widened to double.
    m_manager->SetOrigin({16777217.0, 0.0, -0.1});
    EXPECT_EQ(m_manager->GetOrigin().x, 16777216.0);
    EXPECT_EQ(m_manager->GetOrigin().z, static_cast<double>(-0.1f));
    // Setting the same origin again still runs a (zero) shift and moves nothing.
    const Vector3 before = m_member->Node().Position();
    m_manager->SetOrigin(m_manager->GetOrigin());
    EXPECT_EQ(m_member->Node().Position(), before);
}

TEST_F(FloatingPointFixTest, OneInstanceASecondDestroysItsObject)
{
    EXPECT_EQ(FloatingPointFix::Instance(), m_fix);
    engine::SceneObject* second = Make("Second Player");
    second->AddComponent<FloatingPointFix>();
    // The reference turns false once its object is destroyed, so it can be tested after the step
    // where the raw pointer could not.
    engine::Ref<engine::SceneObject> alive(second);
    E().Step();
    EXPECT_FALSE(alive);
    EXPECT_EQ(FloatingPointFix::Instance(), m_fix);

    E().DestroyImmediate(m_player);
    // IsActive and Instance differ in whether they log a missing floating origin, so the log is
    // emptied before IsActive and checked after each of the two.
    m_log.Clear();
    EXPECT_FALSE(FloatingPointFix::IsActive());
    EXPECT_FALSE(m_log.Contains(kNoInstance)) << "IsActive asks silently";
    EXPECT_EQ(FloatingPointFix::Instance(), nullptr);
    EXPECT_TRUE(m_log.Contains(kNoInstance));
}

TEST_F(FloatingPointFixTest, NoSessionObjectIsMadeWhileTheWorldIsTornDown)
{
    // The session object is created on demand, so it must be absent at the start for its later
    // absence to prove anything.
    ASSERT_EQ(engine::ObjectSearch::FindByName(E(), VeldraSessionManager::kObjectName), nullptr);
    E().Scenes().AddToBuildList("First", [](engine::Engine&) {});
    E().Scenes().AddToBuildList("Second", [](engine::Engine&) {});
    E().Scenes().Load("Second");
    E().Step();
    EXPECT_EQ(engine::ObjectSearch::FindByName(E(), VeldraSessionManager::kObjectName), nullptr)
        << "the scene change destroyed a member";

    // While the world runs, removal makes the session object as it always did.
    Build();
    // The floating origin is alive here, so the member takes itself off the list at once, in
    // contrast to the test in which the player is destroyed first.
    E().Destroy(m_member);
    E().Step();
    EXPECT_NE(engine::ObjectSearch::FindByName(E(), VeldraSessionManager::kObjectName), nullptr);
    EXPECT_TRUE(m_manager->m_allFloatingPointFixMembers.empty());

    // At quit, nothing is made either.
    E().DestroyImmediate(engine::ObjectSearch::FindByName(E(), VeldraSessionManager::kObjectName));
    // The existing session object was destroyed just before, so a non-null answer after the quit
    // handlers would mean that a new one had been made.
    E().RunQuitHandlers();
    EXPECT_EQ(VeldraSessionManager::GetSessionManager(), nullptr);
}

/// Where each of a truck's wheels meets the ground.
std::vector<Vector3> Contacts(const engine::vehicle::VehicleController& truck)
{
    const engine::vehicle::WheeledBody& wheels = truck.Model()->Wheels();
    std::vector<Vector3> points;
    // A wheel off the ground yields NaN, which fails every nearness check. A lost contact
    // therefore cannot pass as a match.
    for (int i = 0; i < wheels.WheelCount(); ++i)
        points.push_back(wheels.IsWheelInContact(i) ? wheels.WheelContactPoint(i) : Vector3{NAN, NAN, NAN});
    return points;
}

TEST_F(FloatingPointFixTest, AnEnrolledTrucksWheelContactsMoveWithTheShiftAtOnce)
{
    // Flat enrolled ground around (900, 650), an enrolled truck standing on it and one left out.
    engine::SceneObject* ground = Make("Ground");
    // The grid spans 600 m from this corner, so its centre is (900, 650) and both trucks at x =
    // 880 and 920 stand well inside.
    ground->Node().SetPosition({600, 0, 350});
    engine::HeightGrid grid(65, {600, 1, 600});
    grid.SetHeights(std::vector<float>(65 * 65, 0.0f));
    ground->AddComponent<engine::Terrain>()->SetGrid(grid);
    ground->AddComponent<engine::HeightFieldCollider>();
    // The ground is enrolled as well, so that it moves along with the enrolled truck.
    ground->AddComponent<FloatingPointFixMember>();
    std::vector<engine::vehicle::VehicleController*> trucks;
    for (const float x : {880.0f, 920.0f})
    {
        engine::SceneObject* truck = Make("Truck");
        truck->Node().SetPosition({x, 1.7f, 650});
        trucks.push_back(truck->AddComponent<engine::vehicle::VehicleController>());
        trucks.back()->InputHandler()->SetAutoInput(false);
    }
    trucks[0]->Object().AddComponent<FloatingPointFixMember>();
    // One second of simulation lets the trucks drop from 1.7 m and rest on their wheels before the
    // contacts are recorded.
    E().StepSeconds(1.0);
    const std::vector<Vector3> enrolled = Contacts(*trucks[0]), left = Contacts(*trucks[1]);

    // The truck left out must keep its old contact points even though the ground has moved away,
    // because no physics step has updated them yet.
    m_manager->SetOrigin({800, 0, 700});
    // No physics step in between: the contacts are read where the wheels now stand.
    const std::vector<Vector3> shifted = Contacts(*trucks[0]), stayed = Contacts(*trucks[1]);
    ASSERT_EQ(shifted.size(), 6u);
    for (std::size_t i = 0; i < shifted.size(); ++i)
    {
        ExpectNear(shifted[i], enrolled[i] - Vector3{800, 0, 700}, "an enrolled truck's contact");
        ExpectNear(stayed[i], left[i], "the contact of a truck left out");
    }
}

} // namespace
