/*
 * Checks how a follower places effect objects at a player's position, with optional offsets and a
 * water rule, and which target it picks when no player is set. MakeFollower configures a follower
 * on an inactive object, activates it and steps one frame, so start and the first move have both
 * happened when a test looks at the effect. The tests then change the player, the lists or the
 * switches and step again, which separates what is fixed at start from what is read each frame.
 */
#include "world/streaming/FollowPlayerSystem.h"

#include "platform/engine/SceneNode.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace Veldra
{
namespace
{

using engine::Vector3;

class FollowPlayerSystemTest : public testing_support::EngineTest
{
protected:
    // A follower of `player` moving one effect object; stepped one frame so it has started.
    FollowPlayerSystem* MakeFollower(engine::SceneObject* player, bool useOffset = false, bool water = false)
    {
        m_effect = Make("Rain");
        // A place no test sends the effect to, so an effect that was never moved can be told from
        // one moved to the origin.
        m_effect->Node().SetPosition({-7, -7, -7});
        engine::SceneObject* holder = Make("Follow Player");
        // The object stays inactive until the fields are filled in, because the player and the
        // effect list are taken at start.
        holder->SetActive(false);
        auto* follower = holder->AddComponent<FollowPlayerSystem>();
        follower->m_player = player;
        follower->m_useOffset = useOffset;
        follower->m_isWaterObject = water;
        follower->m_particleObjects.push_back(m_effect);
        holder->SetActive(true);
        E().Step();
        return follower;
    }

    // Refers to the effect of the latest MakeFollower call; earlier followers keep their own
    // effects.
    Vector3 EffectPosition() const { return m_effect->Node().Position(); }

    engine::SceneObject* m_effect = nullptr;
};

TEST_F(FollowPlayerSystemTest, PlacesObjectsByTheOffsetAndWaterRules)
{
    struct Case
    {
        const char* name;
        bool useOffset, water;
        Vector3 player, expected;
    };
    // The plain offset is (1250, -200, -300): 20 becomes -180 in height. With the water flag the
    // height offset depends on the player's height, -130 below 1 and -190 from 1 upward, so 0.5
    // gives -129.5 while 1 gives -189. The water flag has no effect unless offsets are on.
    const Case cases[] = {
        {"NoOffsets", false, false, {10, 20, 30}, {10, 20, 30}},
        {"NoOffsetsIgnoresWater", false, true, {10, 0.5f, 30}, {10, 0.5f, 30}},
        {"Offsets", true, false, {10, 20, 30}, {1260, -180, -270}},
        {"WaterBelowHeightOne", true, true, {0, 0.5f, 0}, {1250, -129.5f, -300}},
        {"WaterAtHeightOne", true, true, {0, 1, 0}, {1250, -189, -300}},
        {"WaterBelowSeaLevel", true, true, {0, -40, 0}, {1250, -170, -300}},
        {"WaterHigh", true, true, {0, 500, 0}, {1250, 310, -300}},
    };
    for (const Case& c : cases)
    {
        engine::SceneObject* player = Make("Player");
        player->Node().SetPosition(c.player);
        MakeFollower(player, c.useOffset, c.water);
        EXPECT_EQ(EffectPosition(), c.expected) << c.name;

        // It keeps following every frame.
        player->Node().SetPosition(c.player + Vector3(1, 0, 0));
        E().Step();
        EXPECT_EQ(EffectPosition(), c.expected + Vector3(1, 0, 0)) << c.name;
    }
}

TEST_F(FollowPlayerSystemTest, WhatIsFollowedIsDecidedAtStart)
{
    // A player first assigned after start is never followed.
    FollowPlayerSystem* late = MakeFollower(nullptr);
    // There is no camera either, so start found nothing to follow, and m_playerExists stays false
    // whatever is assigned later.
    engine::SceneObject* player = Make("Player");
    player->Node().SetPosition({5, 5, 5});
    late->m_player = player;
    E().StepFrames(2);
    EXPECT_FALSE(late->m_playerExists);
    EXPECT_EQ(EffectPosition(), Vector3(-7, -7, -7));

    // Objects listed after start are not moved; the list was taken at start.
    FollowPlayerSystem* follower = MakeFollower(player);
    engine::SceneObject* later = Make("Snow");
    follower->m_particleObjects.push_back(later);
    E().Step();
    EXPECT_EQ(EffectPosition(), Vector3(5, 5, 5));
    EXPECT_EQ(later->Node().Position(), Vector3(0, 0, 0));
}

TEST_F(FollowPlayerSystemTest, WithoutAPlayerItFollowsTheMainCameraOrElseAnyCamera)
{
    // This camera carries no tag and is the only one, so it serves as the fallback target. Once a
    // camera tagged MainCamera exists, a new follower has to prefer it although the other was made
    // first.
    engine::SceneObject* other = Make("Other Camera");
    other->Node().SetPosition({1, 2, 3});
    other->AddComponent<engine::Camera>();
    MakeFollower(nullptr);
    EXPECT_EQ(EffectPosition(), Vector3(1, 2, 3));

    engine::SceneObject* main = Make("Main Camera");
    main->SetTag("MainCamera");
    main->Node().SetPosition({4, 5, 6});
    main->AddComponent<engine::Camera>();
    FollowPlayerSystem* follower = MakeFollower(nullptr);
    EXPECT_TRUE(follower->m_playerExists);
    EXPECT_EQ(EffectPosition(), Vector3(4, 5, 6));
}

TEST_F(FollowPlayerSystemTest, MovesNothingWhenOffOrWhenThingsAreGone)
{
    engine::SceneObject* player = Make("Player");
    player->Node().SetPosition({5, 5, 5});

    FollowPlayerSystem* off = MakeFollower(nullptr);
    off->m_followPlayer = false;
    E().Step();
    EXPECT_EQ(EffectPosition(), Vector3(-7, -7, -7)) << "no player and no camera";

    FollowPlayerSystem* follower = MakeFollower(player);
    follower->m_followPlayer = false;
    // The effect already reached (5, 5, 5) during MakeFollower, so staying there shows that the
    // switch is read each frame.
    player->Node().SetPosition({8, 8, 8});
    E().Step();
    EXPECT_EQ(EffectPosition(), Vector3(5, 5, 5)) << "following switched off";

    // A destroyed player or effect object is skipped, the survivors still follow.
    follower->m_followPlayer = true;
    engine::SceneObject* survivor = Make("Fog");
    // Goes straight into the list taken at start, since adding to m_particleObjects would come too
    // late. The survivor sits behind the effect about to be destroyed, so a dead entry must not
    // end the loop.
    follower->m_particleObjectTransforms.push_back(survivor);
    E().DestroyImmediate(m_effect);
    E().Step();
    EXPECT_EQ(survivor->Node().Position(), Vector3(8, 8, 8));
    E().DestroyImmediate(player);
    // With the player gone the survivor keeps its last position.
    E().StepFrames(2);
    EXPECT_EQ(survivor->Node().Position(), Vector3(8, 8, 8));
}

// No player or camera exists here, so scaling must not depend on having a target. It is the
// follower's own object that is scaled, not an effect.
TEST_F(FollowPlayerSystemTest, SetsItsScaleAtStartOnlyWhenAsked)
{
    for (bool useScale : {false, true})
    {
        engine::SceneObject* holder = Make("Water Follow");
        holder->SetActive(false);
        auto* follower = holder->AddComponent<FollowPlayerSystem>();
        follower->m_useScale = useScale;
        follower->m_scaleSize = {3, 1, 3};
        holder->SetActive(true);
        E().Step();
        EXPECT_EQ(holder->Node().LocalScale(), useScale ? Vector3(3, 1, 3) : Vector3(1, 1, 1)) << useScale;
    }
}

} // namespace
} // namespace Veldra
