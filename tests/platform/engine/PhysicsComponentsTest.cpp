/*
 * Exercises physics through scene components: tests put colliders and rigid bodies on objects,
 * step the engine, then read the result back from node positions or from Physics raycasts. Changes
 * also travel the other way, as moving a node, switching a component or changing a layer must
 * reach the simulated body. MakeFloor and MakeBall supply the usual scene, in which a ball at rest
 * has its centre at y = 0.5. The terrain tests add height sampling and the change list that lets a
 * reader catch up with edits.
 */
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/HeightFieldCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/physics/Terrain.h"
#include "support/EngineTest.h"

#include <cmath>

using namespace engine;

namespace
{

class PhysicsComponentsTest : public testing_support::EngineTest
{
protected:
    /// A static 40 x 1 x 40 m slab whose top is at y = 0.
    SceneObject* MakeFloor(int layer = 0)
    {
        SceneObject* floor = Make("Floor");
        floor->SetLayer(layer);
        // The box is 1 m tall and centred on its node, so a centre at -0.5 puts the top at -0.5 +
        // 0.5 = 0.
        floor->Node().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>(Vector3{40, 1, 40});
        return floor;
    }
    /// A 1 m ball (radius 0.5) with a rigid body.
    SceneObject* MakeBall(Vector3 position, int layer = 0)
    {
        SceneObject* ball = Make("Ball");
        ball->SetLayer(layer);
        ball->Node().SetPosition(position);
        // The body is added before the collider here; ARigidBodyAddedAfterItsColliderMakesItMove
        // covers the reverse order.
        ball->AddComponent<RigidBody>();
        ball->AddComponent<SphereCollider>();
        return ball;
    }
};

TEST_F(PhysicsComponentsTest, BallFallsOntoFloorAndItsNodeFollows)
{
    MakeFloor();
    SceneObject* ball = MakeBall({0, 5, 0});
    E().StepSeconds(3.0);
    // The centre falls 4.5 m in a little under one second, which leaves about two seconds to
    // settle at one radius above the floor.
    EXPECT_NEAR(ball->Node().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(ball->Node().Position().x, 0.0f, 1e-3f);
}

TEST_F(PhysicsComponentsTest, GravityConstraintsAndKinematicKeepABodyInTheAir)
{
    struct Case
    {
        const char* name;
        void (*setup)(RigidBody&);
    };
    const Case cases[] = {
        {"no gravity", [](RigidBody& b) { b.SetUseGravity(false); }},
        {"frozen height", [](RigidBody& b) { b.SetConstraints(RigidBodyConstraints::FreezePositionY); }},
        {"frozen all", [](RigidBody& b) { b.SetConstraints(RigidBodyConstraints::FreezeAll); }},
        {"kinematic", [](RigidBody& b) { b.SetIsKinematic(true); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneObject* ball = MakeBall({0, 5, 0});
        c.setup(*ball->GetComponent<RigidBody>());
        E().StepSeconds(1.0);
        // A free ball would have dropped about 4.9 m in this second, so a tolerance of 1 mm leaves
        // no room for a partly applied setting.
        EXPECT_NEAR(ball->Node().Position().y, 5.0f, 1e-3f);
        // The next case puts its ball at the same spot, where one left over from this case would
        // overlap it and push it away.
        E().DestroyImmediate(ball);
    }
    // 126 is bits 1 to 6 set and bit 0 clear; renumbering the flags fails here.
    EXPECT_EQ(static_cast<int>(RigidBodyConstraints::FreezeAll), 126);
}

TEST_F(PhysicsComponentsTest, GravitySwitchedBackOnLetsTheBodyFall)
{
    SceneObject* ball = MakeBall({0, 5, 0});
    auto* body = ball->GetComponent<RigidBody>();
    body->SetUseGravity(false);
    E().StepSeconds(0.5);
    body->SetUseGravity(true);
    E().StepSeconds(0.5);
    // Half a second of free fall is about 1.2 m, so the ball should be near 3.8. Its earlier half
    // second without gravity must not have left it stuck.
    EXPECT_LT(ball->Node().Position().y, 4.0f);
}

TEST_F(PhysicsComponentsTest, MovingANodeByHandMovesItsBody)
{
    SceneObject* floor = MakeFloor();
    SceneObject* ball = MakeBall({0, 0.5f, 0});
    E().StepSeconds(0.5);
    ball->Node().SetPosition({5, 0.5f, 5});
    floor->Node().SetPosition({0, -0.5f, 100}); // a static collider moved away: the ball falls
    E().StepSeconds(1.0);
    EXPECT_NEAR(ball->Node().Position().x, 5.0f, 1e-3f);
    // The slab now covers z from 80 to 120, so nothing is left under the ball at z = 5 and it
    // falls well past the old floor level.
    EXPECT_LT(ball->Node().Position().y, -1.0f);
    // The ray at z = 100 can meet the slab only if the static body followed its node.
    const auto hit = Physics::Raycast({0, 10, 100}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider.Get(), floor->GetComponent<Collider>());
}

TEST_F(PhysicsComponentsTest, VelocityGivenBeforeAndAfterTheBodyExists)
{
    SceneObject* ball = Make("Ball");
    auto* body = ball->AddComponent<RigidBody>();
    body->SetUseGravity(false);
    // No collider exists yet, so the component has to hold this velocity until there is a body to
    // give it to; 2 m/s for one second then gives x = 2.
    body->SetVelocity({2, 0, 0});
    ball->AddComponent<SphereCollider>();
    E().StepSeconds(1.0);
    EXPECT_NEAR(ball->Node().Position().x, 2.0f, 0.05f);
    body->SetVelocity({0, 0, -3});
    E().StepSeconds(1.0);
    EXPECT_NEAR(ball->Node().Position().z, -3.0f, 0.06f);
    EXPECT_NEAR(body->Velocity().z, -3.0f, 1e-3f);
}

TEST_F(PhysicsComponentsTest, RaycastReportsPointNormalDistanceAndCollider)
{
    SceneObject* floor = MakeFloor();
    E().Step();
    // From y = 10 straight down to the top at y = 0 the distance is 10, which is why the 9 m ray
    // below misses.
    const auto hit = Physics::Raycast({1, 10, 2}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 1.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);
    EXPECT_EQ(&hit->collider->Object(), floor);

    EXPECT_FALSE(Physics::Raycast({1, 10, 2}, {0, -1, 0}, 9.0f).has_value()) << "too short";
    EXPECT_FALSE(Physics::Raycast({1, 10, 2}, {0, 1, 0}, 100.0f).has_value()) << "away from the floor";
    // The mask has one bit per layer; ~1u clears bit 0, the layer MakeFloor uses by default.
    EXPECT_FALSE(Physics::Raycast({1, 10, 2}, {0, -1, 0}, 100.0f, ~1u).has_value()) << "layer 0 masked out";
}

TEST_F(PhysicsComponentsTest, RaycastPassesThroughTriggersAndDisabledColliders)
{
    MakeFloor();
    SceneObject* zone = Make("Zone");
    zone->Node().SetPosition({0, 3, 0});
    zone->AddComponent<BoxCollider>(Vector3{4, 2, 4})->isTrigger(true);
    SceneObject* box = Make("Box");
    box->Node().SetPosition({0, 6, 0});
    auto* boxCollider = box->AddComponent<BoxCollider>();
    boxCollider->SetEnabled(false);
    E().Step();
    // The ray would meet the box near y = 6 and then the zone's top at y = 4, so reaching the
    // floor shows that both were skipped.
    const auto hit = Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->Object().Name(), "Floor");
    boxCollider->SetEnabled(true);
    // No step runs between enabling the collider and this cast, so the change has to reach queries
    // at once.
    EXPECT_EQ(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100.0f)->collider->Object().Name(), "Box");
}

TEST_F(PhysicsComponentsTest, IgnoredLayersPassThroughEachOther)
{
    MakeFloor(9);
    SceneObject* ghost = MakeBall({0, 2, 0}, 8);
    SceneObject* solid = MakeBall({3, 2, 0}, 0);
    Physics::IgnoreLayerCollision(8, 9);
    // The pair was set as (8, 9) and is read as (9, 8), because the order of the two layers must
    // not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    E().StepSeconds(2.0);
    EXPECT_LT(ghost->Node().Position().y, -2.0f);
    EXPECT_NEAR(solid->Node().Position().y, 0.5f, 0.05f);

    // Moving an object to an ignored layer takes effect at the next step.
    solid->SetLayer(8);
    E().StepSeconds(1.0);
    // This ball was already resting at 0.5, so losing the floor has to work for a supported body,
    // not only for one still falling.
    EXPECT_LT(solid->Node().Position().y, -0.5f);
}

TEST_F(PhysicsComponentsTest, TerrainSamplesAndCarriesABall)
{
    SceneObject* ground = Make("Terrain");
    ground->Node().SetPosition({-50, 10, -50});
    auto* terrain = ground->AddComponent<Terrain>();
    HeightGrid grid(65, {100, 20, 100});
    std::vector<float> heights;
    // Heights are stored row by row with x running fastest; swapping the loops would make the
    // slope rise along z.
    for (int z = 0; z < 65; ++z)
        for (int x = 0; x < 65; ++x)
            heights.push_back(static_cast<float>(x) / 64.0f); // rises 20 m over 100 m along +x
    grid.SetHeights(heights);
    terrain->SetGrid(grid);
    ground->AddComponent<HeightFieldCollider>();

    // World x = 0 is 50 m from the terrain's corner at -50, half way along: 0.5 * 20 m plus the
    // node's height of 10 gives 20. At x = -50 the sample is 0, which leaves 10.
    EXPECT_NEAR(terrain->SampleHeight(0, 0), 20.0f, 1e-3f);
    EXPECT_NEAR(terrain->SampleHeight(-50, 7), 10.0f, 1e-3f);
    EXPECT_TRUE(terrain->Contains(50, 50));
    EXPECT_FALSE(terrain->Contains(50.5f, 0));
    const Vector3 normal = terrain->SampleNormal(0, 0);
    // A rise of 20 m over 100 m is a slope of 0.2, so the normal leans back along -x, roughly
    // (-0.196, 0.981, 0).
    EXPECT_LT(normal.x, -0.1f);
    EXPECT_GT(normal.y, 0.9f);

    E().Step();
    const auto hit = Physics::Raycast({10, 100, 0}, {0, -1, 0}, 200.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, terrain->SampleHeight(10, 0), 0.01f);
    EXPECT_EQ(&hit->collider->Object(), ground);

    // Flattening the grid rebuilds the ground.
    terrain->MutableGrid().SetHeights(std::vector<float>(65 * 65, 0.0f));
    // Heights edited through MutableGrid are announced by this call. The cast that follows runs
    // without a step, so the collider must be up to date by then; samples of 0 leave the node's
    // height of 10.
    terrain->MarkChanged();
    EXPECT_NEAR(Physics::Raycast({10, 100, 0}, {0, -1, 0}, 200.0f)->point.y, 10.0f, 0.01f);
}

TEST_F(PhysicsComponentsTest, HeightBlocksAreReadAndWrittenAndTheirChangesListed)
{
    auto* terrain = Make("Terrain")->AddComponent<Terrain>();
    terrain->SetGrid(HeightGrid(5, {40, 10, 40}));
    const std::uint64_t start = terrain->Revision();

    // The block is 3 samples wide and 2 long, covering x 1 to 3 and z 2 to 3. Its last value, 2.0,
    // lands on (3, 3) and is clamped to 1.
    terrain->WriteHeightBlock(1, 2, HeightBlock{3, 2, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 2.0f}});
    const HeightBlock read = terrain->ReadHeightBlock(1, 2, 3, 2);
    EXPECT_EQ(read.values, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 1.0f})) << "clamped to 0..1";
    EXPECT_FLOAT_EQ(terrain->Grid().GetHeight(3, 3), 1.0f);

    // Writing the same values again, or a block off the grid, changes nothing.
    terrain->WriteHeightBlock(1, 2, read);
    // A grid of 5 samples ends at index 4, so a block 2 wide starting there would reach index 5.
    // It is refused whole, not cropped to the part that fits.
    terrain->WriteHeightBlock(4, 4, HeightBlock{2, 1, {0.5f, 0.5f}});
    EXPECT_TRUE(terrain->ReadHeightBlock(4, 4, 2, 1).values.empty());
    EXPECT_TRUE(terrain->ReadHeightBlock(0, 0, 0, 3).values.empty());
    std::vector<Terrain::HeightChange> changes;
    ASSERT_TRUE(terrain->ChangesSince(start, changes));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].revision, terrain->Revision());
    EXPECT_EQ(changes[0].x, 1);
    EXPECT_EQ(changes[0].height, 2);
    // Asking from the current revision succeeds and clears the entry left in the vector by the
    // previous call.
    EXPECT_TRUE(terrain->ChangesSince(terrain->Revision(), changes));
    EXPECT_TRUE(changes.empty());

    // A reader that missed more writes than are remembered, or a whole edit, starts afresh.
    const std::uint64_t before = terrain->Revision();
    // Every pass writes a different height, because a write that changes nothing is not recorded;
    // 33 changes are one more than the history holds.
    for (int i = 0; i < 33; ++i)
        terrain->WriteHeightBlock(0, 0, HeightBlock{1, 1, {0.01f * static_cast<float>(i + 1)}});
    EXPECT_FALSE(terrain->ChangesSince(before, changes));
    EXPECT_TRUE(terrain->ChangesSince(terrain->Revision() - 32, changes));
    EXPECT_EQ(changes.size(), 32u);
    terrain->MarkChanged();
    // MarkChanged names no block, so even a reader one revision behind cannot be given a list and
    // has to reread the terrain.
    EXPECT_FALSE(terrain->ChangesSince(terrain->Revision() - 1, changes));
}

TEST_F(PhysicsComponentsTest, OnlyTheFirstColliderOfARigidBodyIsSimulated)
{
    SceneObject* ball = MakeBall({0, 5, 0});
    auto* second = ball->AddComponent<BoxCollider>();
    // The second collider stays on the object as a component but has no body; the sphere keeps the
    // rigid body because it was added first.
    EXPECT_FALSE(second->Body().IsSet());
    EXPECT_EQ(ball->GetComponent<RigidBody>()->AttachedCollider(), ball->GetComponent<SphereCollider>());
    EXPECT_TRUE(
        m_log.Contains("Physics: only the first collider of an object with a rigid body moves with it; "
                       "\"Ball\" has another one, which gets no body"));
}

TEST_F(PhysicsComponentsTest, DeactivatingRemovesTheBodyAndReactivatingRestoresIt)
{
    SceneObject* floor = MakeFloor();
    E().Step();
    PhysicsSystem* system = PhysicsSystem::Find(E());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->ColliderCount(), 1);
    floor->SetActive(false);
    // Deactivating takes the body out without waiting for a step, and reactivating restores it
    // just as directly. After Destroy, the count is checked only once a step has run.
    EXPECT_EQ(system->ColliderCount(), 0);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100.0f).has_value());
    floor->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100.0f).has_value());
    E().Destroy(floor);
    E().Step();
    EXPECT_EQ(system->ColliderCount(), 0);
}

TEST_F(PhysicsComponentsTest, ARigidBodyAddedAfterItsColliderMakesItMove)
{
    SceneObject* box = Make("Box");
    box->Node().SetPosition({0, 5, 0});
    box->AddComponent<BoxCollider>();
    E().StepSeconds(0.5);
    // Exact equality is meant: a collider without a rigid body is static, so the simulation must
    // not write to its node at all.
    EXPECT_EQ(box->Node().Position().y, 5.0f);
    box->AddComponent<RigidBody>();
    E().StepSeconds(0.5);
    EXPECT_LT(box->Node().Position().y, 4.5f);
}

TEST_F(PhysicsComponentsTest, TimeScaleZeroStopsTheSimulation)
{
    SceneObject* ball = MakeBall({0, 5, 0});
    E().SetTimeScale(0.0f);
    E().StepSeconds(1.0);
    // Exact equality again, since with no simulated time the position must not pick up even a
    // rounding error.
    EXPECT_EQ(ball->Node().Position().y, 5.0f);
}

} // namespace
