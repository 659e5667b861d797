#include "gameplay/GameplayTest.h"
#include "gameplay/LoseTrigger.h"
#include "gameplay/WinScreenTrigger.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/RigidBody.h"

#include <optional>

using namespace gameplay_test;
using engine::SceneObject;
using engine::Vector3;

namespace
{
/// A component of the scene's own wiring that starts routines handed to it.
class SceneWiring : public engine::Component
{
};

/// A level scene at build index 2 of a four-scene build list, with the in-game menu on top, a
/// goal zone and a failure zone, and bodies driven into them along the z axis.
class LevelGoalsTest : public GameplayTest
{
protected:
    LevelGoalsTest()
    {
        auto& scenes = E().Scenes();
        scenes.AddToBuildList("Splash", {});
        scenes.AddToBuildList("Main_Menu", {});
        scenes.AddToBuildList("Level1", {});
        scenes.AddToBuildList("Level2", {});
        StartMenus();
    }

    void EnterLevel(int buildIndex)
    {
        E().Scenes().Load(buildIndex);
        E().Step();
    }

    /// A 4 m trigger cube centred at `z` on the driving line, with a 2 s sound beside the zone.
    template <class Zone> Zone* MakeZone(const char* name, float z)
    {
        SceneObject* zone = Make(name);
        zone->Node().SetPosition({0.0f, 0.0f, z});
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->SetSize({4.0f, 4.0f, 4.0f});
        box->isTrigger(true);
        auto* sound = zone->AddComponent<engine::AudioSource>();
        sound->SetClip(name);
        sound->SetClipLength(2.0f);
        return zone->AddComponent<Zone>();
    }

    /// A 1 m box at `z` moving along +z at 10 m/s, weightless, with the given tag.
    SceneObject* Drive(const char* name, float z, const char* tag = "Vehicle")
    {
        SceneObject* body = Make(name);
        body->SetTag(tag);
        body->Node().SetPosition({0.0f, 0.0f, z});
        auto* rigid = body->AddComponent<engine::RigidBody>();
        rigid->SetUseGravity(false);
        body->AddComponent<engine::BoxCollider>();
        rigid->SetVelocity({0.0f, 0.0f, 10.0f});
        return body;
    }

    /// Steps frames until the stack holds `count` menus, for at most `seconds`.
    bool StepUntilStackHolds(std::size_t count, double seconds = 3.0)
    {
        for (int frame = 0; frame < seconds * kFramesPerSecond; ++frame)
        {
            if (StackNames().size() >= count)
                return true;
            E().Step();
        }
        return StackNames().size() >= count;
    }

    static engine::AudioSource* Sound(engine::Component* zone)
    {
        return zone->Object().GetComponent<engine::AudioSource>();
    }
};
} // namespace

TEST_F(LevelGoalsTest, GoalZoneOpensTheCompleteMenuAndOnlyRaisesTheProgress)
{
    struct Case
    {
        int buildIndex;
        std::optional<int> storedBefore;
        int storedAfter;
    };
    const Case cases[] = {
        {2, std::nullopt, 3}, // first level, nothing stored yet
        {2, 7, 7},            // progress never goes down
        {2, 3, 3},
        {3, 2, 4}, // the last level stores the build list's scene count
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.buildIndex * 100 + c.storedBefore.value_or(-1));
        MakeEngine();
        E().Settings().DeleteAll();
        if (c.storedBefore)
            E().Settings().SetInt("levelAt", *c.storedBefore);
        auto& scenes = E().Scenes();
        for (const char* name : {"Splash", "Main_Menu", "Level1", "Level2"})
            scenes.AddToBuildList(name, {});
        StartMenus();
        EnterLevel(c.buildIndex);
        auto* goal = MakeZone<Quillmar::WinScreenTrigger>("Goal", 0.0f);
        Drive("Truck", -6.0f);
        m_log.Clear();

        ASSERT_TRUE(StepUntilStackHolds(2));
        EXPECT_EQ(StackNames(), (Names{"GameMenu", "LevelCompleteMenu"}));
        EXPECT_EQ(goal->nextSceneLoad, c.buildIndex + 1);
        EXPECT_EQ(m_log.Count(engine::LogLevel::Info, "Level Complete"), 1);
        EXPECT_TRUE(Sound(goal)->IsPlaying());
        EXPECT_EQ(E().Settings().GetInt("levelAt", -1), c.storedAfter);
        EXPECT_EQ(E().TimeScale(), 1.0f); // the level runs on behind the menu
    }
}

TEST_F(LevelGoalsTest, EveryTaggedColliderCountsAndTheSoundIsNotRestarted)
{
    EnterLevel(2);
    auto* goal = MakeZone<Quillmar::WinScreenTrigger>("Goal", 0.0f);
    Drive("Truck", -6.0f);
    Drive("Trailer", -11.0f); // half a second behind

    ASSERT_TRUE(StepUntilStackHolds(2));
    ASSERT_TRUE(StepUntilStackHolds(3));
    EXPECT_EQ(StackNames(), (Names{"GameMenu", "LevelCompleteMenu", "LevelCompleteMenu"}));
    EXPECT_EQ(m_log.Count("Level Complete"), 2);
    EXPECT_GT(Sound(goal)->PlaybackSeconds(), 0.3); // still the first playback, not started over
}

TEST_F(LevelGoalsTest, UntaggedObjectsAreIgnored)
{
    EnterLevel(2);
    auto* goal = MakeZone<Quillmar::WinScreenTrigger>("Goal", 0.0f);
    auto* lose = MakeZone<LoseTrigger>("Cliff", 20.0f);
    Drive("Rock", -6.0f, "Untagged");
    Seconds(4.0); // through both zones
    EXPECT_GT(E().FindObject("Rock")->Node().Position().z, 24.0f);
    EXPECT_EQ(StackNames(), Names{"GameMenu"});
    EXPECT_FALSE(Sound(goal)->IsPlaying());
    EXPECT_FALSE(Sound(lose)->IsPlaying());
    EXPECT_FALSE(E().Settings().HasKey("levelAt"));
    EXPECT_EQ(m_log.Count("Level Complete"), 0);
}

TEST_F(LevelGoalsTest, FailureZoneOpensTheLoseMenuAndAGoalAfterwardsStillCounts)
{
    EnterLevel(2);
    auto* lose = MakeZone<LoseTrigger>("Cliff", 0.0f);
    MakeZone<Quillmar::WinScreenTrigger>("Goal", 10.0f);
    Drive("Truck", -6.0f);

    ASSERT_TRUE(StepUntilStackHolds(2));
    EXPECT_EQ(StackNames(), (Names{"GameMenu", "LevelLoseMenu"}));
    EXPECT_TRUE(Sound(lose)->IsPlaying());
    EXPECT_FALSE(E().Settings().HasKey("levelAt"));

    ASSERT_TRUE(StepUntilStackHolds(3));
    EXPECT_EQ(StackNames(), (Names{"GameMenu", "LevelLoseMenu", "LevelCompleteMenu"}));
    EXPECT_EQ(E().Settings().GetInt("levelAt", -1), 3);
}

TEST_F(LevelGoalsTest, InterstitialRoutineWaitsHalfASecondOnWhoeverStartsIt)
{
    StartAds();
    EnterLevel(2);
    auto* goal = MakeZone<Quillmar::WinScreenTrigger>("Goal", 0.0f);
    auto* lose = MakeZone<LoseTrigger>("Cliff", 30.0f);
    Drive("Truck", -6.0f);
    Seconds(1.5); // the zones themselves ask for nothing
    ASSERT_EQ(StackNames().size(), 2u);
    EXPECT_EQ(InterstitialRequests(), 0);

    auto* starter = Make("SceneWiring")->AddComponent<SceneWiring>();
    starter->StartRoutine(goal->ShowInterstitialAd());
    starter->StartRoutine(lose->ShowInterstitialAd());
    Seconds(0.4);
    EXPECT_EQ(InterstitialRequests(), 0);
    Seconds(0.2);
    EXPECT_EQ(InterstitialRequests(), 2);
}
