// The timers' order within a frame, cancelling and re-arming from a handler, and many timers due
// together: the queue keeps timers by due time, yet a frame's due timers fire in start order.
#include "support/EngineTest.h"

#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace
{
class Holder : public Component
{
};

using Calls = std::vector<std::string>;

class TimerOrderTest : public testing_support::EngineTest
{
protected:
    Component* a = Make("a")->AddComponent<Holder>();
    Component* b = Make("b")->AddComponent<Holder>();
    Calls calls;

    std::function<void()> Note(const std::string& what)
    {
        return [this, what] { calls.push_back(what + "@" + std::to_string(E().Time().frameCount)); };
    }
};
} // namespace

TEST_F(TimerOrderTest, TimersDueInOneFrameFireInStartOrderWhateverTheirDueTimes)
{
    // All three come due within the frame at 0.1 s; the last started is the earliest due.
    a->StartTimer("late", 0.1f, Note("late"));
    b->StartTimer("tie", 0.1f, Note("tie"));
    a->StartTimer("early", 0.095f, Note("early"));
    E().StepFrames(6);
    EXPECT_EQ(calls, (Calls{"late@6", "tie@6", "early@6"}));
}

TEST_F(TimerOrderTest, CancelInsideAHandler)
{
    // An earlier handler of the same frame cancels a later one; a repeating timer cancels itself.
    a->StartTimer("first", 0.05f,
                  [&]
                  {
                      calls.push_back("first");
                      b->CancelTimer("second");
                  });
    b->StartTimer("second", 0.05f, Note("second"));
    int ticks = 0;
    a->StartRepeatingTimer("tick", 0.05f, 0.05f,
                           [&]
                           {
                               if (++ticks == 2)
                                   a->CancelTimer("tick");
                           });
    E().StepFrames(30);
    EXPECT_EQ(calls, (Calls{"first"}));
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(a->IsTimerPending("tick"));
    EXPECT_FALSE(b->IsTimerPending("second"));
}

TEST_F(TimerOrderTest, ReArmingFromAHandlerWaitsForTheNextFrame)
{
    // A handler that cancels its own repeating timer and starts it afresh with no delay: the new
    // one fires on the next frame, never twice in one frame.
    int rearms = 0;
    std::function<void()> tick = [&]
    {
        calls.push_back("tick@" + std::to_string(E().Time().frameCount));
        if (++rearms < 3)
        {
            a->CancelTimer("tick");
            a->StartRepeatingTimer("tick", 0.0f, 10.0f, tick);
        }
    };
    a->StartRepeatingTimer("tick", 0.05f, 10.0f, tick);
    E().StepFrames(10);
    EXPECT_EQ(calls, (Calls{"tick@3", "tick@4", "tick@5"}));
    EXPECT_TRUE(a->IsTimerPending("tick"));
}

TEST_F(TimerOrderTest, ManyTimersStartedTogetherKeepTheirOrderAcrossPeriods)
{
    // Most of the queue comes due at once, period after period, with a few stragglers on their
    // own times; a destroyed owner's timers stop.
    std::vector<int> fired;
    std::vector<Component*> owners;
    for (int i = 0; i < 200; ++i)
    {
        owners.push_back(Make("o" + std::to_string(i))->AddComponent<Holder>());
        const float period = i % 10 == 0 ? 0.2f : 0.1f;
        owners.back()->StartRepeatingTimer("t", 0.05f, period, [&fired, i] { fired.push_back(i); });
    }
    E().Destroy(&owners[7]->Object());
    E().StepFrames(12); // 0.05 s and 0.15 s come due, the stragglers only at the first
    std::vector<int> expected;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 200; ++i)
            if (i != 7 && (pass == 0 || i % 10 != 0))
                expected.push_back(i);
    EXPECT_EQ(fired, expected);
}

TEST_F(TimerOrderTest, ADelayThatIsNotANumberFiresAtTheNextFrameAndSpoilsNoOtherTimer)
{
    a->StartTimer("nan", std::numeric_limits<float>::quiet_NaN(), Note("nan"));
    b->StartTimer("later", 0.05f, Note("later"));
    a->StartTimer("sooner", 0.02f, Note("sooner"));
    E().StepFrames(4);
    EXPECT_EQ(calls, (Calls{"nan@1", "sooner@2", "later@3"}));
}
