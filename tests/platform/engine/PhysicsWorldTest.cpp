/*
 * Drives PhysicsWorld directly, without scene objects: a test fills a BodyDesc, keeps the id
 * AddBody returns, advances the world in fixed steps and reads back positions, ray hits or trigger
 * events. HeightGrid plays two parts, supplying the ground through ColliderDesc and serving as the
 * reference the collider is measured against. Trigger events pile up inside the world until
 * TakeTriggerEvents empties them, so tests take them at set points to separate one phase from the
 * next. The last tests check HeightGrid's own sampling and input rules.
 */
#include "platform/engine/physics/PhysicsWorld.h"

#include "platform/engine/Log.h"
#include "platform/engine/physics/HeightGrid.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine
{
namespace
{

constexpr float kStep = 1.0f / 60.0f;

void StepSeconds(PhysicsWorld& world, float seconds)
{
    // Rounding matters because seconds / kStep may land just under a whole number, where a plain
    // cast would lose a step; 0.05 s becomes 3 steps.
    const int steps = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < steps; ++i)
        world.Step(kStep);
}

// A plane tilted along x whose heights do not straddle 0 and whose corner sits off the origin,
// so a collider placed without the library's centring offset ends up metres away.
HeightGrid TiltedGrid()
{
    // 33 samples over 64 m are 2 m apart and cover x from -20 to 44 and z from -30 to 34. Values
    // of 0.3 to 0.5 times 20 m plus the corner's 5 m put the surface between 11 m and 15 m.
    HeightGrid grid(33, {64.0f, 20.0f, 64.0f}, {-20.0f, 5.0f, -30.0f});
    std::vector<float> heights;
    for (int z = 0; z < 33; ++z)
        for (int x = 0; x < 33; ++x)
            heights.push_back(0.3f + 0.2f * static_cast<float>(x) / 32.0f);
    grid.SetHeights(heights);
    return grid;
}

// Irregular hills: between samples the collider's triangles differ from bilinear interpolation,
// so only sample points are compared.
HeightGrid HillyGrid()
{
    // 17 samples over 48 m are 3 m apart. The values stay within 0.2 to 0.8, so the clamp to 0..1
    // never flattens a hill.
    HeightGrid grid(17, {48.0f, 30.0f, 48.0f}, {10.0f, -12.0f, 4.0f});
    std::vector<float> heights;
    for (int z = 0; z < 17; ++z)
        for (int x = 0; x < 17; ++x)
            heights.push_back(0.5f + 0.3f * std::sin(0.7f * static_cast<float>(x)) *
                                         std::cos(0.45f * static_cast<float>(z)));
    grid.SetHeights(heights);
    return grid;
}

TEST(PhysicsWorldTest, BodiesFallAndComeToRestOnAHeightField)
{
    struct Case
    {
        const char* name;
        ShapeDesc shape;
        float restHeight; // centre above the ground
    };
    ShapeDesc box;
    box.kind = ShapeKind::Box;
    box.halfExtents = {0.5f, 0.4f, 0.5f};
    ShapeDesc sphere;
    sphere.kind = ShapeKind::Sphere;
    sphere.radius = 0.6f;
    // The rest heights are the box's half height and the sphere's radius; the box reaches its
    // value only when it lies flat.
    const Case cases[] = {{"box", box, 0.4f}, {"sphere", sphere, 0.6f}};

    // Flat at 8 m within a 0..20 m range: a collider not offset by the middle of its range would sit
    // 2 m off; the drop point near the far corner misses a grid centred on its corner.
    HeightGrid grid(33, {64.0f, 20.0f, 64.0f}, {-20.0f, 5.0f, -30.0f});
    grid.SetHeights(std::vector<float>(33 * 33, 0.4f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        ASSERT_TRUE(world.AddBody(grid.ColliderDesc()).IsSet());
        BodyDesc desc;
        desc.shape = c.shape;
        desc.mass = 50.0f;
        // The ground lies at 5 + 0.4 * 20 = 13 m, so the body starts 4 m above it and has most of
        // the four seconds to come to rest.
        desc.position = {38.0f, 17.0f, 28.0f};
        desc.friction = 1.0f;
        desc.angularDamping = 0.5f;
        const BodyId body = world.AddBody(desc);
        ASSERT_TRUE(body.IsSet());

        StepSeconds(world, 4.0f);

        const Vector3 p = world.GetPosition(body);
        // The ground is sampled under the final position, so some sideways drift does not upset
        // the comparison as long as the body stays on the grid.
        const float ground = grid.SampleHeight(p.x, p.z);
        EXPECT_FLOAT_EQ(ground, 13.0f);
        EXPECT_NEAR(p.y - ground, c.restHeight, 0.05f);
        EXPECT_LT(world.GetLinearVelocity(body).Magnitude(), 0.2f);
    }
}

TEST(PhysicsWorldTest, RaycastsMeetTheHeightFieldAtTheSampledHeight)
{
    struct Case
    {
        const char* name;
        HeightGrid grid;
        float x;
        float z;
    };
    const HeightGrid tilted = TiltedGrid();
    const HeightGrid hilly = HillyGrid();
    // Multiples of the spacing land on samples: with 3 m cells, 10 + 5 * 3 = 25 and 4 + 9 * 3 =
    // 31. The tilted grid is a plane, so its cases may lie anywhere between samples.
    const Vector3 hs = hilly.Spacing();
    const Case cases[] = {
        {"tilted, between samples", tilted, -3.3f, 7.9f},
        {"tilted, near the far corner", tilted, 43.5f, 33.7f},
        {"tilted, by the near corner", tilted, -19.9f, -29.9f},
        {"hilly, inner sample", hilly, 10.0f + 5 * hs.x, 4.0f + 9 * hs.z},
        {"hilly, another sample", hilly, 10.0f + 12 * hs.x, 4.0f + 3 * hs.z},
        {"hilly, near corner sample", hilly, 10.0f, 4.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        // The description already carries the shape and its placement; the id and layer are added
        // so that the hit can be traced back and the mask tested.
        BodyDesc ground = c.grid.ColliderDesc();
        ground.userId = 77;
        ground.layer = 3;
        const BodyId body = world.AddBody(ground);

        const Vector3 origin{c.x, 100.0f, c.z};
        const std::optional<RaycastHit> hit = world.Raycast(origin, {0, -1, 0}, 500.0f);
        ASSERT_TRUE(hit.has_value());
        // For the first case, x = -3.3 is 16.7 m from the corner, so the sample is 0.3 + 0.2 *
        // 16.7 / 64 = 0.352 and the height about 12.04. A ray from y = 100 should then travel
        // about 87.96 m.
        const float expected = c.grid.SampleHeight(c.x, c.z);
        EXPECT_NEAR(hit->point.y, expected, 1e-3f);
        EXPECT_NEAR(hit->distance, 100.0f - expected, 1e-3f);
        EXPECT_EQ(hit->userId, 77u);
        EXPECT_EQ(hit->body, body);
        EXPECT_GT(hit->normal.y, 0.0f);

        EXPECT_FALSE(world.Raycast(origin, {0, -1, 0}, 500.0f, ~(1u << 3)).has_value())
            << "layer mask ignored";
        // This ray ends half a metre above the surface.
        EXPECT_FALSE(world.Raycast(origin, {0, -1, 0}, 100.0f - expected - 0.5f).has_value()) << "too short";
    }
}

TEST(PhysicsWorldTest, RaycastNormalOfATiltedFieldMatchesTheGrid)
{
    const HeightGrid grid = TiltedGrid();
    PhysicsWorld world;
    world.AddBody(grid.ColliderDesc());
    const std::optional<RaycastHit> hit = world.Raycast({5.0f, 50.0f, 5.0f}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    // The field climbs 4 m over 64 m, a slope of 0.0625 along x. The slope is the same everywhere,
    // so the collider's triangles and the grid must agree on the normal however each cell is
    // split.
    const Vector3 expected = grid.SampleNormal(5.0f, 5.0f);
    EXPECT_NEAR(hit->normal.x, expected.x, 1e-4f);
    EXPECT_NEAR(hit->normal.y, expected.y, 1e-4f);
    EXPECT_NEAR(hit->normal.z, expected.z, 1e-4f);
    EXPECT_FALSE(world.Raycast({200.0f, 50.0f, 5.0f}, {0, -1, 0}, 100.0f).has_value()) << "off the grid";
}

// A trigger zone standing on the ground; balls float through it with gravity off.
struct TriggerScene
{
    static constexpr std::uint64_t kZoneId = 10;
    static constexpr std::uint64_t kBallId = 20;

    TriggerScene()
    {
        // Static bodies such as the ground under the zone never count as entering it.
        HeightGrid ground(5, {40.0f, 1.0f, 40.0f}, {-20.0f, -1.0f, -20.0f});
        world.AddBody(ground.ColliderDesc());
        // The zone spans y from -1.5 to 2.5 and so overlaps the ground, which lies between -1 and
        // 0. If that pair were reported, the exact event counts in the tests would be off.
        trigger = AddZone({0.0f, 0.5f, 0.0f}, ~0u, kZoneId);
    }

    // The mask has one bit per layer and decides which visitors the zone reports; ~0u accepts
    // every layer.
    BodyId AddZone(Vector3 position, std::uint32_t mask, std::uint64_t userId)
    {
        BodyDesc zone;
        zone.shape.halfExtents = {2.0f, 2.0f, 2.0f};
        zone.isTrigger = true;
        zone.collisionMask = mask;
        zone.userId = userId;
        zone.position = position;
        return world.AddBody(zone);
    }

    BodyId AddBall(Vector3 position, Vector3 velocity, int layer = 0)
    {
        BodyDesc desc;
        desc.shape.kind = ShapeKind::Sphere;
        desc.shape.radius = 0.5f;
        desc.mass = 10.0f;
        desc.position = position;
        desc.useGravity = false;
        desc.userId = kBallId;
        desc.layer = layer;
        // The velocity can be set only afterwards, because it is addressed by the id that AddBody
        // returns.
        const BodyId ball = world.AddBody(desc);
        world.SetLinearVelocity(ball, velocity);
        return ball;
    }

    PhysicsWorld world;
    BodyId trigger;
};

TEST(TriggerTest, PassingThroughGivesOneEnterThenOneExit)
{
    TriggerScene scene;
    // The ball touches the zone when its centre is at -2 - 0.5 = -2.5, after about 0.9 s at 4 m/s,
    // and clears it at 2.5 after about 2.1 s. The four seconds below cover both crossings.
    const BodyId ball = scene.AddBall({-6.0f, 1.0f, 0.0f}, {4.0f, 0.0f, 0.0f});
    std::vector<TriggerEvent> events;
    for (int i = 0; i < 4 * 60; ++i)
    {
        scene.world.Step(kStep);
        // Taking the events empties the world's list, so collecting after every step neither
        // repeats nor loses one and keeps them in order.
        for (const TriggerEvent& e : scene.world.TakeTriggerEvents())
            events.push_back(e);
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, TriggerEvent::Kind::Enter);
    EXPECT_EQ(events[1].kind, TriggerEvent::Kind::Exit);
    for (const TriggerEvent& e : events)
    {
        EXPECT_EQ(e.trigger, scene.trigger);
        EXPECT_EQ(e.other, ball);
        EXPECT_EQ(e.triggerUserId, TriggerScene::kZoneId);
        EXPECT_EQ(e.otherUserId, TriggerScene::kBallId);
    }
}

TEST(TriggerTest, RemovingEitherBodyOfAnOverlapGivesOneExit)
{
    for (const bool removeTrigger : {false, true})
    {
        SCOPED_TRACE(removeTrigger ? "the trigger is removed" : "the visitor is removed");
        TriggerScene scene;
        const BodyId ball = scene.AddBall({0.0f, 1.0f, 0.0f}, {});
        // Long enough for the resting ball to fall asleep; a sleeping body is still inside.
        StepSeconds(scene.world, 4.0f);
        // This also clears the Enter, so what is taken after the removal can only come from the
        // removal.
        std::vector<TriggerEvent> events = scene.world.TakeTriggerEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, TriggerEvent::Kind::Enter);

        scene.world.RemoveBody(removeTrigger ? scene.trigger : ball);
        // No step has run since RemoveBody, so the removal itself has to report the exit.
        events = scene.world.TakeTriggerEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, TriggerEvent::Kind::Exit);
        // One of the two bodies no longer exists, yet the event must still carry both user ids, so
        // that a listener can tell who left what.
        EXPECT_EQ(events[0].triggerUserId, TriggerScene::kZoneId);
        EXPECT_EQ(events[0].otherUserId, TriggerScene::kBallId);

        // Later steps could notice the lost contact as well; the pair must already be forgotten by
        // then.
        StepSeconds(scene.world, 0.5f);
        EXPECT_TRUE(scene.world.TakeTriggerEvents().empty()) << "no second exit";
    }
}

TEST(TriggerTest, KinematicBodiesEnterAndMaskedLayersDoNot)
{
    TriggerScene scene;
    BodyDesc desc;
    desc.shape.halfExtents = {0.5f, 0.5f, 0.5f};
    desc.isKinematic = true;
    // The zone ends at x = 2, so the box starts well outside and nothing may be reported yet.
    desc.position = {10.0f, 1.0f, 0.0f};
    desc.userId = 30;
    const BodyId mover = scene.world.AddBody(desc);
    StepSeconds(scene.world, 0.1f);
    EXPECT_TRUE(scene.world.TakeTriggerEvents().empty());

    // A kinematic body is placed, not pushed, so the overlap appears between two steps without any
    // velocity leading up to it.
    scene.world.SetPosition(mover, {0.5f, 1.0f, 0.0f});
    StepSeconds(scene.world, 0.1f);
    const std::vector<TriggerEvent> events = scene.world.TakeTriggerEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, TriggerEvent::Kind::Enter);
    EXPECT_EQ(events[0].otherUserId, 30u);

    // This zone's mask leaves out layer 5 alone, and the ball put at its heart is on that layer.
    // The first zone is 10 m away, and its visitor, still inside, must not be announced again.
    scene.AddZone({0.0f, 0.5f, 10.0f}, ~(1u << 5), 40);
    scene.AddBall({0.0f, 1.0f, 10.0f}, {}, 5);
    StepSeconds(scene.world, 0.2f);
    EXPECT_TRUE(scene.world.TakeTriggerEvents().empty());
}

// A body teleported deep into a zone and then straight up out of it must leave it, also after a
// shift of the floating origin has teleported every body between two steps. The broad phase drops
// pairs whose boxes no longer meet only a few per step, and a contact deep inside only grows deeper
// as the body leaves along its normal.
TEST(TriggerTest, AKinematicBodyLeavingAZoneStraightUpExits)
{
    for (const Vector3 shift : {Vector3{}, Vector3{-8000.0f, 0.0f, 3000.0f}})
    {
        SCOPED_TRACE(shift.x == 0.0f ? "without a shift" : "after a shift");
        TriggerScene scene;
        BodyDesc desc;
        desc.shape.kind = ShapeKind::Sphere;
        desc.shape.radius = 0.25f;
        desc.isKinematic = true;
        desc.userId = 30;
        // Other zones, each with a visitor resting inside, fill the broad phase with lasting pairs.
        std::vector<BodyId> bodies = {scene.trigger};
        // The zones are 4 m wide and 10 m apart, so they do not touch and each sphere overlaps
        // just its own zone.
        for (int i = 1; i <= 8; ++i)
        {
            const Vector3 place{10.0f * static_cast<float>(i), 0.5f, 0.0f};
            bodies.push_back(scene.AddZone(place, ~0u, 100 + i));
            desc.position = place;
            bodies.push_back(scene.world.AddBody(desc));
        }
        // At 60 m up the visitor starts clear of every zone, so its entry can be told apart from
        // those of the resting spheres.
        desc.position = {0.0f, 60.0f, 0.0f};
        const BodyId visitor = scene.world.AddBody(desc);
        bodies.push_back(visitor);
        StepSeconds(scene.world, 0.1f);
        // Throws away the Enter events of the eight resting visitors, which would otherwise be
        // counted below.
        scene.world.TakeTriggerEvents();

        // Bodies move one at a time, so a zone and its visitor are briefly far apart. No step runs
        // in between, and that passing state must not show up as an exit. The zero shift goes
        // through the same calls.
        for (const BodyId body : bodies)
            scene.world.SetPosition(body, scene.world.GetPosition(body) + shift);
        StepSeconds(scene.world, 0.05f);
        ASSERT_TRUE(scene.world.TakeTriggerEvents().empty()) << "a shift moves every pair alike";

        // Read back from the trigger so that the same lines work with and without the shift.
        const Vector3 inside = scene.world.GetPosition(scene.trigger);
        scene.world.SetPosition(visitor, inside);
        StepSeconds(scene.world, 0.05f);
        std::vector<TriggerEvent> events = scene.world.TakeTriggerEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, TriggerEvent::Kind::Enter);

        scene.world.SetPosition(visitor, inside + Vector3{0.0f, 60.0f, 0.0f});
        // These are just three steps, so the exit has to come promptly; exactly one event also
        // means that no resting pair was disturbed.
        StepSeconds(scene.world, 0.05f);
        events = scene.world.TakeTriggerEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, TriggerEvent::Kind::Exit);
        EXPECT_EQ(events[0].other, visitor);
    }
}

TEST(PhysicsWorldTest, GravitySwitchAndFrozenAxesHoldABodyInPlace)
{
    PhysicsWorld world;
    BodyDesc desc;
    desc.position = {0.0f, 10.0f, 0.0f};
    desc.useGravity = false;
    const BodyId floating = world.AddBody(desc);
    desc.position = {5.0f, 10.0f, 0.0f};
    desc.useGravity = true;
    desc.constraints = Freeze::PositionY | Freeze::Rotation;
    const BodyId frozen = world.AddBody(desc);

    StepSeconds(world, 1.0f);
    EXPECT_FLOAT_EQ(world.GetPosition(floating).y, 10.0f);
    EXPECT_FLOAT_EQ(world.GetPosition(frozen).y, 10.0f);

    // Both bodies have hung still for a second, so each setter must also get its body moving
    // again.
    world.SetGravityEnabled(floating, true);
    world.SetConstraints(frozen, Freeze::None);
    StepSeconds(world, 1.0f);
    // Free fall for one second: 4.9 m.
    EXPECT_NEAR(world.GetPosition(floating).y, 10.0f - 4.905f, 0.1f);
    // The tolerance leaves room for the error of 60 discrete steps: raising the speed before
    // moving, for example, gives 9.81 * 61 / 120 = 4.99 m instead of 4.905.
    EXPECT_NEAR(world.GetPosition(frozen).y, 10.0f - 4.905f, 0.1f);

    // Freezing mid-fall stops the fall at once instead of keeping the speed gathered so far.
    world.SetConstraints(frozen, Freeze::PositionY);
    // Read before the next step, so any speed carried over from the fall would show as a
    // difference.
    const float heldAt = world.GetPosition(frozen).y;
    StepSeconds(world, 0.5f);
    EXPECT_FLOAT_EQ(world.GetPosition(frozen).y, heldAt);
}

TEST(PhysicsWorldTest, InvalidRequestsAreLoggedAndSkipped)
{
    LogCapture log;
    PhysicsWorld world;
    BodyDesc field;
    field.shape.kind = ShapeKind::HeightField;
    field.shape.heightField.width = 4;
    field.shape.heightField.length = 4;
    field.shape.heightField.heights.assign(10, 0.0f);
    EXPECT_FALSE(world.AddBody(field).IsSet());
    EXPECT_TRUE(
        log.Contains("Physics body not added: a height field of 4 x 4 samples needs 16 heights, got 10"));

    BodyDesc badLayer;
    // Layers pick bits of a 32-bit mask, so 31 is the last valid one and 32 the first to be
    // refused.
    badLayer.layer = 32;
    EXPECT_FALSE(world.AddBody(badLayer).IsSet());
    EXPECT_EQ(world.BodyCount(), 0);

    // A removed body's id stays dead even when its slot is reused.
    const BodyId first = world.AddBody(BodyDesc{});
    world.RemoveBody(first);
    const BodyId second = world.AddBody(BodyDesc{});
    // The equal index proves the slot was reused, so the old and new ids must differ in something
    // other than the index.
    EXPECT_EQ(first.index, second.index);
    EXPECT_FALSE(world.IsValid(first));
    EXPECT_TRUE(world.IsValid(second));
    log.Clear();
    world.SetPosition(first, {1, 2, 3});
    world.RemoveBody(first);
    // Each of the two calls on the dead id logs one line and changes nothing; reading its velocity
    // gives zero.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(world.GetLinearVelocity(first), Vector3{});

    world.Step(0.0f);
    EXPECT_TRUE(log.Contains("Physics: step skipped, the step length must be a positive number of seconds"));
    // A ray with no direction cannot be followed, so it reports no hit.
    EXPECT_FALSE(world.Raycast({}, {}, 10.0f).has_value());
}

TEST(PhysicsWorldTest, RemovingABodyRemovesItsJoints)
{
    PhysicsWorld world;
    BodyDesc desc;
    desc.position = {0.0f, 5.0f, 0.0f};
    const BodyId a = world.AddBody(desc);
    desc.position = {2.0f, 5.0f, 0.0f};
    const BodyId b = world.AddBody(desc);
    // The anchors are offsets from each body's own centre: 0 + 1 and 2 - 1 both give x = 1, so the
    // joint starts out unstrained.
    const JointId joint = world.AddBallJoint(a, {1.0f, 0.0f, 0.0f}, b, {-1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(world.IsValid(joint));
    EXPECT_EQ(world.JointCount(a), 1);

    // Joined, the two fall as one: the distance between the points stays put.
    StepSeconds(world, 0.5f);
    EXPECT_NEAR(Vector3::Distance(world.GetPosition(a), world.GetPosition(b)), 2.0f, 0.05f);

    world.RemoveBody(b);
    EXPECT_FALSE(world.IsValid(joint));
    // The surviving body must drop its record of the joint too; it then goes on falling alone,
    // which the steps below confirm.
    EXPECT_EQ(world.JointCount(a), 0);
    StepSeconds(world, 0.5f);
    EXPECT_LT(world.GetPosition(a).y, 5.0f);
}

TEST(HeightGridTest, SamplesInterpolateBilinearlyAndClampAtTheEdges)
{
    // Samples are 10 m apart from the corner (100, 200), and a value h stands for a height of 1 +
    // 10 * h.
    HeightGrid grid(3, {20.0f, 10.0f, 20.0f}, {100.0f, 1.0f, 200.0f});
    // Rows of z: 0, 0.5, 1 / 0.2, 0.2, 0.2 / 1, 1, 0.
    grid.SetHeights({0.0f, 0.5f, 1.0f, 0.2f, 0.2f, 0.2f, 1.0f, 1.0f, 0.0f});
    struct Case
    {
        float x;
        float z;
        float expected;
    };
    // At the cell centre all four samples weigh the same: their mean is 0.225, which gives 3.25.
    // Points outside are first moved to the nearest edge, so (130, 200) reads the sample at x =
    // 120, whose value 1 gives 11.
    const Case cases[] = {
        {100.0f, 200.0f, 1.0f},                                              // sample (0, 0)
        {110.0f, 200.0f, 6.0f},                                              // sample (1, 0)
        {105.0f, 200.0f, 3.5f},                                              // half way along x
        {100.0f, 205.0f, 2.0f},                                              // half way along z
        {105.0f, 205.0f, 1.0f + 10.0f * (0.0f + 0.5f + 0.2f + 0.2f) / 4.0f}, // cell centre
        {120.0f, 220.0f, 1.0f},                                              // far corner
        {90.0f, 190.0f, 1.0f},                                               // outside: nearest edge sample
        {130.0f, 200.0f, 11.0f},                                             // outside along x
    };
    for (const Case& c : cases)
        EXPECT_NEAR(grid.SampleHeight(c.x, c.z), c.expected, 1e-4f) << c.x << ", " << c.z;

    // The far edge at 100 + 20 = 120 still belongs to the grid, and a tenth of a metre beyond it
    // does not.
    EXPECT_TRUE(grid.Contains(120.0f, 220.0f));
    EXPECT_FALSE(grid.Contains(120.1f, 220.0f));
}

TEST(HeightGridTest, NormalsFollowTheSlope)
{
    HeightGrid grid(5, {40.0f, 10.0f, 40.0f});
    std::vector<float> heights;
    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 5; ++x)
            heights.push_back(static_cast<float>(z) / 4.0f); // 10 m over 40 m along z: a 25% grade
    grid.SetHeights(heights);
    // The point lies between samples, but the slope is the same throughout, so the result does not
    // depend on which cell is used.
    const Vector3 n = grid.SampleNormal(13.0f, 27.0f);
    const Vector3 expected = Vector3{0.0f, 1.0f, -0.25f}.Normalized();
    EXPECT_NEAR(n.x, expected.x, 1e-5f);
    EXPECT_NEAR(n.y, expected.y, 1e-5f);
    EXPECT_NEAR(n.z, expected.z, 1e-5f);
}

TEST(HeightGridTest, BadInputIsRefusedWithAMessage)
{
    LogCapture log;
    // A single sample per side spans no cell, so the grid is left empty: its resolution is 0 and
    // every height reads as 0.
    HeightGrid empty(1, {10.0f, 1.0f, 10.0f});
    EXPECT_EQ(empty.Resolution(), 0);
    EXPECT_FLOAT_EQ(empty.SampleHeight(3.0f, 3.0f), 0.0f);
    HeightGrid grid(3, {10.0f, 1.0f, 10.0f});
    EXPECT_FALSE(grid.SetHeights({0.5f}));
    grid.SetHeight(3, 0, 0.5f);
    // One line each for the grid of resolution 1, for one value where 3 x 3 = 9 are needed, and
    // for index 3 on a side that ends at 2.
    EXPECT_EQ(log.Lines().size(), 3u);
    grid.SetHeight(1, 1, 4.0f);
    // A height out of range is treated differently from a bad index: 4.0 is clamped to 1 and
    // stored.
    EXPECT_FLOAT_EQ(grid.GetHeight(1, 1), 1.0f);
}

} // namespace
} // namespace engine
