/*
 * Checks when trigger enter and exit events are raised, who receives them and in what order. A
 * trigger zone and a movable cube both carry a recorder that appends to one list in the fixture,
 * so a single comparison covers count, receiver and order. The tests step the engine to let
 * overlaps be noticed, then compare the list, clearing it between phases. They cover moving,
 * falling, destroying, disabling, ignored layers and destruction from inside a handler.
 */
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace
{

/// Writes "<own object> entered/exited <other object>" for every trigger event it hears.
class TriggerRecorder : public Component
{
public:
    // The list is held by reference and must outlive the component.
    explicit TriggerRecorder(std::vector<std::string>& events) : m_events(events) {}

protected:
    void OnTriggerEntered(Collider& other) override
    {
        m_events.push_back(Object().Name() + " entered " + other.Object().Name());
    }
    void OnTriggerExited(Collider& other) override
    {
        m_events.push_back(Object().Name() + " exited " + other.Object().Name());
    }

private:
    std::vector<std::string>& m_events;
};

class TriggerEventsTest : public testing_support::EngineTest
{
protected:
    /// A 4 m trigger cube around the origin.
    SceneObject* MakeZone()
    {
        SceneObject* zone = Make("Zone");
        zone->AddComponent<BoxCollider>(Vector3{4, 4, 4})->isTrigger(true);
        // The recorder is added after the collider on purpose: teardown follows component order,
        // and the recorder must still be enabled when the collider's exit is raised.
        zone->AddComponent<TriggerRecorder>(m_events);
        return zone;
    }
    /// A kinematic 1 m cube the test moves by its node.
    SceneObject* MakeMover(Vector3 position)
    {
        SceneObject* mover = Make("Mover");
        mover->Node().SetPosition(position);
        // Being kinematic, the cube stays where the test puts it instead of falling.
        mover->AddComponent<RigidBody>()->SetIsKinematic(true);
        mover->AddComponent<BoxCollider>();
        mover->AddComponent<TriggerRecorder>(m_events);
        return mover;
    }

    std::vector<std::string> m_events;
};

using Events = std::vector<std::string>;

TEST_F(TriggerEventsTest, EnterAndExitReachBothObjectsOnceEach)
{
    MakeZone();
    SceneObject* mover = MakeMover({10, 0, 0});
    E().StepFrames(3);
    EXPECT_TRUE(m_events.empty());

    // The zone spans -2 to 2 on x and the cube now spans 0 to 1, so they overlap. Five frames
    // pass, yet each side hears one enter: a lasting overlap is not reported again.
    mover->Node().SetPosition({0.5f, 0, 0});
    E().StepFrames(5);
    EXPECT_EQ(m_events, (Events{"Zone entered Mover", "Mover entered Zone"}));

    m_events.clear();
    mover->Node().SetPosition({10, 0, 0});
    E().StepFrames(3);
    EXPECT_EQ(m_events, (Events{"Zone exited Mover", "Mover exited Zone"}));
}

TEST_F(TriggerEventsTest, AFallingBodyEntersAndLeavesTheZone)
{
    MakeZone();
    SceneObject* ball = Make("Ball");
    ball->Node().SetPosition({0, 6, 0});
    ball->AddComponent<RigidBody>();
    ball->AddComponent<SphereCollider>();
    // The ball has no recorder, so only the zone's lines appear. At 9.81 m/s² the 8 m from the
    // start to the zone's lower face take about 1.3 s, well within the 3 s.
    E().StepSeconds(3.0);
    EXPECT_EQ(m_events, (Events{"Zone entered Ball", "Zone exited Ball"}));
}

// The exit is delivered at once while the collider still exists; on the side that goes, the
// components after the collider (here the recorder) are still enabled and hear it too.
TEST_F(TriggerEventsTest, DestroyingOrDisablingEitherSideEndsTheOverlap)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each gets what
        // it needs as arguments.
        void (*end)(Engine&, SceneObject& zone, SceneObject& mover);
        Events expected;
    };
    const Case cases[] = {
        {"mover destroyed",
         [](Engine& e, SceneObject&, SceneObject& m) { e.Destroy(&m); },
         {"Zone exited Mover", "Mover exited Zone"}},
        {"zone destroyed",
         [](Engine& e, SceneObject& z, SceneObject&) { e.Destroy(&z); },
         {"Zone exited Mover", "Mover exited Zone"}},
        {"mover deactivated",
         [](Engine&, SceneObject&, SceneObject& m) { m.SetActive(false); },
         {"Zone exited Mover", "Mover exited Zone"}},
        {"zone collider disabled",
         [](Engine&, SceneObject& z, SceneObject&) { z.GetComponent<Collider>()->SetEnabled(false); },
         {"Zone exited Mover", "Mover exited Zone"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneObject* zone = MakeZone();
        SceneObject* mover = MakeMover({0, 0, 0});
        // One side may be destroyed by the case, so the cleanup tests these references rather than
        // the raw pointers.
        const Ref<SceneObject> zoneRef(zone);
        const Ref<SceneObject> moverRef(mover);
        E().StepFrames(2);
        // Without both enter events there would be no overlap to end, and the exit check would
        // mean nothing.
        ASSERT_EQ(m_events.size(), 2u);
        m_events.clear();
        c.end(E(), *zone, *mover);
        E().StepFrames(2);
        EXPECT_EQ(m_events, c.expected);
        m_events.clear();
        for (const Ref<SceneObject>& left : {zoneRef, moverRef})
            if (left)
                E().Destroy(left.Get());
        // Lets the destruction finish, so that leftovers do not overlap the next case's objects;
        // the exits it may raise are then cleared.
        E().Step();
        m_events.clear();
    }
}

TEST_F(TriggerEventsTest, StaticCollidersAndIgnoredLayersRaiseNothing)
{
    MakeZone();
    SceneObject* wall = Make("Wall");
    wall->AddComponent<BoxCollider>();
    SceneObject* mover = MakeMover({0, 0, 0});
    mover->SetLayer(3);
    // The mover overlaps the zone, but their layers 3 and 0 ignore each other. The wall overlaps
    // it too, but neither of those two has a body.
    Physics::IgnoreLayerCollision(0, 3);
    E().StepFrames(3);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(TriggerEventsTest, AHandlerMayDestroyTheOtherSideAtOnce)
{
    class Crusher : public Component
    {
    protected:
        // Destroys the mover while its enter event is still being delivered, so the mover never
        // records its own "entered Zone".
        void OnTriggerEntered(Collider& other) override { GetEngine().DestroyImmediate(&other.Object()); }
    };
    SceneObject* zone = MakeZone();
    zone->AddComponent<Crusher>();
    MakeMover({0, 0, 0});
    // The zone's recorder was added before the Crusher, so it notes the enter first.
    E().StepFrames(3);
    // The mover's own recorder comes after its collider, so it hears the exit before it goes.
    EXPECT_EQ(m_events, (Events{"Zone entered Mover", "Zone exited Mover", "Mover exited Zone"}));
    EXPECT_EQ(E().FindObject("Mover"), nullptr);
}

} // namespace
