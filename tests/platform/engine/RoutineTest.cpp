/*
 * Checks when the routines and timers of a component run, counted in frames. The Sequencer's
 * coroutines append notes such as "game@60"; a test steps the engine a known number of frames and
 * compares the whole list, which catches a missing, early or extra step alike. The numbers rest on
 * a fixed step of 1/60 second per frame, so one second ends at frame 60. Each test gets a new
 * fixture, and with it a frame count that begins at 0.
 */
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace
{
/// Runs small routines and notes when each step happened, in frames.
class Sequencer : public Component
{
public:
    std::vector<std::string> notes;

    // The first note is made before any wait, so it carries the frame in which the routine was
    // started.
    Routine GameWait(double seconds)
    {
        Note("start");
        co_await WaitSeconds(seconds);
        Note("game");
    }
    Routine RealWait(double seconds)
    {
        co_await WaitRealSeconds(seconds);
        Note("real");
    }
    Routine FrameSteps()
    {
        co_await WaitNextFrame();
        Note("next");
        co_await WaitEndOfFrame();
        Note("end");
    }
    Routine Forever()
    {
        for (;;)
        {
            co_await WaitNextFrame();
            Note("tick");
        }
    }

private:
    void Note(const std::string& what)
    {
        notes.push_back(what + "@" + std::to_string(GetEngine().Time().frameCount));
    }
};

class RoutineTest : public testing_support::EngineTest
{
protected:
    // Initialised after the base class constructor and before SetUp, so Make must work by then.
    Sequencer* seq = Make("seq")->AddComponent<Sequencer>();
};

using Notes = std::vector<std::string>;
} // namespace

TEST_F(RoutineTest, GameTimeWaitEndsOnTheFrameItIsDue)
{
    seq->StartRoutine(seq->GameWait(1.0));
    E().StepFrames(59);
    EXPECT_EQ(seq->notes, (Notes{"start@0"}));
    E().Step();
    EXPECT_EQ(seq->notes, (Notes{"start@0", "game@60"}));
}

TEST_F(RoutineTest, GameTimeStandsStillAtTimeScaleZeroRealTimeDoesNot)
{
    seq->StartRoutine(seq->GameWait(0.5));
    seq->StartRoutine(seq->RealWait(0.5));
    E().SetTimeScale(0.0f);
    E().StepFrames(120);
    EXPECT_EQ(seq->notes, (Notes{"start@0", "real@30"}));
    // The 120 frozen frames do not count towards the game wait, so its 30 frames run from 121 to
    // 150.
    E().SetTimeScale(1.0f);
    E().StepFrames(30);
    EXPECT_EQ(seq->notes, (Notes{"start@0", "real@30", "game@150"}));
}

TEST_F(RoutineTest, NextFrameAndEndOfFrame)
{
    seq->StartRoutine(seq->FrameSteps());
    E().StepFrames(2);
    EXPECT_EQ(seq->notes, (Notes{"next@1", "end@1"}));
}

TEST_F(RoutineTest, RoutinesStopWithTheirObject)
{
    struct Case
    {
        const char* name;
        void (*stop)(Engine&, Sequencer&);
    };
    const Case cases[] = {
        {"deactivate", [](Engine&, Sequencer& s) { s.Object().SetActive(false); }},
        {"destroy", [](Engine& e, Sequencer& s) { e.Destroy(&s.Object()); }},
        {"stop all", [](Engine&, Sequencer& s) { s.StopAllRoutines(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sequencer* s = Make(c.name)->AddComponent<Sequencer>();
        s->StartRoutine(s->Forever());
        E().StepFrames(2);
        Ref<Sequencer> alive(s);
        c.stop(E(), *s);
        E().StepFrames(3);
        // The destroy case leaves s dangling, so s is touched only while the Ref still finds its
        // object. Reactivating must not bring the old routine back.
        if (alive)
        {
            EXPECT_EQ(s->notes.size(), 2u);
            s->Object().SetActive(true);
            E().StepFrames(2);
            EXPECT_EQ(s->notes.size(), 2u) << "a stopped routine never resumes";
        }
    }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused)
{
    seq->Object().SetActive(false);
    EXPECT_EQ(seq->StartRoutine(seq->Forever()), 0u);
    EXPECT_EQ(m_log.Count(LogLevel::Warning, "Cannot start a routine on inactive object seq"), 1);
}

TEST_F(RoutineTest, StopOneRoutineKeepsTheOthers)
{
    // Stopped before the first step, so no tick is noted; 0.05 seconds is three frames, hence
    // game@3.
    const RoutineId a = seq->StartRoutine(seq->Forever());
    seq->StartRoutine(seq->GameWait(0.05));
    seq->StopRoutine(a);
    E().StepFrames(5);
    EXPECT_EQ(seq->notes, (Notes{"start@0", "game@3"}));
}

TEST_F(RoutineTest, RepeatingTimerFirstCallAfterDelayThenEveryPeriod)
{
    std::vector<std::uint64_t> calls;
    seq->StartRepeatingTimer("tick", 0.05f, 0.15f, [&] { calls.push_back(E().Time().frameCount); });
    E().StepFrames(40);
    // 0.05 seconds is 3 frames and 0.15 is 9, giving 3, 12, 21, 30, 39; the next call would come
    // at 48, within the 20 frames stepped after the cancel.
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{3, 12, 21, 30, 39}));
    seq->CancelTimer("tick");
    E().StepFrames(20);
    EXPECT_EQ(calls.size(), 5u);
    EXPECT_FALSE(seq->IsTimerPending("tick"));
}

TEST_F(RoutineTest, OneShotTimerAndDelayedDestroyCountGameTime)
{
    int fired = 0;
    seq->StartTimer("once", 0.5f, [&] { ++fired; });
    SceneObject* doomed = Make("doomed");
    Ref<SceneObject> doomedRef(doomed);
    E().Destroy(doomed, 0.5f);
    E().SetTimeScale(0.0f);
    E().StepFrames(60);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(doomedRef);
    E().SetTimeScale(1.0f);
    E().StepFrames(30);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(doomedRef);
}
