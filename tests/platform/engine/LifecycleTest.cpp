/*
 * Pins down the order in which component handlers run on creation, activation, frames, destruction
 * and quit. Recorders write a tagged line for each handler call into one journal owned by the
 * fixture, and the tests empty it between actions to compare the exact sequence. Hooks inside some
 * handlers create or destroy objects in the middle of a pass, which shows what is done at once and
 * what waits.
 */
#include "support/EngineTest.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace
{
/// Writes "<tag>:<handler>" for every handler call, and runs an optional hook inside one handler.
class Recorder : public Component
{
public:
    Recorder(std::vector<std::string>& journal, std::string tag) : m_journal(journal), m_tag(std::move(tag))
    {
    }
    // Each hook runs after its handler has written its line. On an active object OnCreated has
    // already run when AddComponent returns, so onCreated has an effect only where creation is
    // held back, as in a template being built.
    std::function<void(Recorder&)> onCreated, onFrame, onFirstActive;

protected:
    void OnCreated() override
    {
        Note("created");
        if (onCreated)
            onCreated(*this);
    }
    void OnEnabled() override { Note("enabled"); }
    void OnFirstActive() override
    {
        Note("first");
        if (onFirstActive)
            onFirstActive(*this);
    }
    void OnFrame() override
    {
        Note("frame");
        if (onFrame)
            onFrame(*this);
    }
    void OnAfterFrame() override { Note("after"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
    void OnQuit() override { Note("quit"); }

private:
    void Note(const char* what) { m_journal.push_back(m_tag + ":" + what); }
    std::vector<std::string>& m_journal;
    std::string m_tag;
};

/// Handles only the after-frame pass; the engine drops it from the other passes.
class AfterFrameOnly : public Component
{
public:
    explicit AfterFrameOnly(std::vector<std::string>& journal) : m_journal(journal) {}

protected:
    void OnAfterFrame() override { m_journal.push_back("p:after"); }

private:
    std::vector<std::string>& m_journal;
};

class LifecycleTest : public testing_support::EngineTest
{
protected:
    // The engine's teardown still reports to the journal, so it goes first.
    ~LifecycleTest() override { m_engine.reset(); }
    // Components hold a reference to this vector, so it has to outlive them.
    std::vector<std::string> journal;
    Recorder* Record(SceneObject* o, const std::string& tag)
    {
        return o->AddComponent<Recorder>(journal, tag);
    }
    // Hands over the lines and leaves the journal empty, so the next check sees only what happened
    // since this one.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

using Lines = std::vector<std::string>;
} // namespace

TEST_F(LifecycleTest, HandlersRunInFrameOrder)
{
    Record(Make("a"), "a");
    // Both lines come from adding the component to an active object; no frame has run yet.
    EXPECT_EQ(Take(), (Lines{"a:created", "a:enabled"}));
    E().Step();
    EXPECT_EQ(Take(), (Lines{"a:first", "a:frame", "a:after"}));
    E().Step();
    EXPECT_EQ(Take(), (Lines{"a:frame", "a:after"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitUntilFirstShown)
{
    SceneObject* parent = Make("parent");
    parent->SetActive(false);
    SceneObject* child = Make("child", parent);
    Record(child, "c");
    E().StepFrames(2);
    EXPECT_TRUE(Take().empty()) << "nothing runs under an inactive parent";

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"c:created", "c:enabled"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"c:disabled"}));
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"c:enabled"})) << "creation runs once";
    // The object has been shown, hidden and shown again by now, yet OnFirstActive is still due: it
    // waits for the first frame the component takes part in.
    E().Step();
    EXPECT_EQ(Take(), (Lines{"c:first", "c:frame", "c:after"}));
}

TEST_F(LifecycleTest, TemplateCopyRunsCreationInsideInstantiateParentsFirst)
{
    auto tmpl = MakeTemplate("pair",
                             [this](Engine& e)
                             {
                                 SceneObject* root = e.CreateObject("root");
                                 Record(root, "root");
                                 Record(e.CreateObject("leaf", root), "leaf");
                                 EXPECT_TRUE(journal.empty()) << "nothing runs while the copy is being built";
                                 return root;
                             });
    SceneObject* copy = E().Instantiate(*tmpl);
    ASSERT_NE(copy, nullptr);
    // The root gets both its handlers before the leaf gets any, so a parent is already enabled
    // when its child is created.
    EXPECT_EQ(Take(), (Lines{"root:created", "root:enabled", "leaf:created", "leaf:enabled"}));
    // A copy made inactive right after creation has run its creation handler already.
    copy->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"root:disabled", "leaf:disabled"}));
}

TEST_F(LifecycleTest, InstantiateInsideAHandlerJoinsNextFrame)
{
    auto tmpl = MakeTemplate("spawn",
                             [this](Engine& e)
                             {
                                 SceneObject* o = e.CreateObject("spawned");
                                 Record(o, "s");
                                 return o;
                             });
    Recorder* a = Record(Make("a"), "a");
    a->onFrame = [&](Recorder& self)
    {
        // Limits the hook to the first frame; otherwise each further frame would add another copy.
        if (self.GetEngine().Time().frameCount == 1)
            self.GetEngine().Instantiate(*tmpl);
    };
    Take();
    E().Step();
    // The copy is created and enabled in the middle of the frame pass, but it gets no first, frame
    // or after call in this frame.
    EXPECT_EQ(Take(), (Lines{"a:first", "a:frame", "s:created", "s:enabled", "a:after"}));
    E().Step();
    // The newcomer's OnFirstActive runs ahead of the whole frame pass, even before the older
    // component's OnFrame.
    EXPECT_EQ(Take(), (Lines{"s:first", "a:frame", "s:frame", "a:after", "s:after"}));
}

TEST_F(LifecycleTest, DestroyDuringIterationIsDeferredAndSafe)
{
    // Created first but given its recorder second, so a's component precedes b's and the request
    // is made before b's turn in the frame pass.
    SceneObject* b = Make("b");
    Recorder* a = Record(Make("a"), "a");
    Record(b, "b");
    Ref<SceneObject> bRef(b);
    // The hook runs again in the next frame, when b is gone. Going through the reference avoids
    // the dangling pointer that capturing b would leave.
    a->onFrame = [&](Recorder& self) { self.GetEngine().Destroy(bRef.Get()); };
    Take();
    E().Step();
    // b still gets this frame's calls: destruction waits for the end of the frame.
    EXPECT_EQ(Take(), (Lines{"a:first", "b:first", "a:frame", "b:frame", "a:after", "b:after", "b:disabled",
                             "b:destroyed"}));
    EXPECT_FALSE(bRef) << "a reference to a destroyed object reads empty";
    E().Step();
    EXPECT_EQ(Take(), (Lines{"a:frame", "a:after"}));
}

TEST_F(LifecycleTest, AClassWithOnlySomeHandlersKeepsThemInOrderAcrossDestructions)
{
    SceneObject* a = Make("a");
    Record(a, "a");
    Make("p")->AddComponent<AfterFrameOnly>(journal);
    SceneObject* b = Make("b");
    Record(b, "b");
    Take();
    E().Step();
    EXPECT_EQ(Take(), (Lines{"a:first", "b:first", "a:frame", "b:frame", "a:after", "p:after", "b:after"}));
    E().Destroy(a);
    E().StepFrames(2);
    // A request made between frames still lets the next frame run in full, a included. Its
    // disabled and destroyed lines close that frame, and the second one holds b and p alone.
    EXPECT_EQ(Take(), (Lines{"a:frame", "b:frame", "a:after", "p:after", "b:after", "a:disabled",
                             "a:destroyed", "b:frame", "p:after", "b:after"}));
    E().Destroy(b); // its slots moved when the lists were compacted
    E().StepFrames(2);
    EXPECT_EQ(Take(), (Lines{"b:frame", "p:after", "b:after", "b:disabled", "b:destroyed", "p:after"}));
}

TEST_F(LifecycleTest, SecondInstanceDestroyingItselfAtCreationStopsItsHandlers)
{
    auto tmpl = MakeTemplate("selfdestroy",
                             [this](Engine& e)
                             {
                                 SceneObject* x = e.CreateObject("x");
                                 // Set after AddComponent and still in time, because the handlers
                                 // wait until the template has been built.
                                 Record(x, "x")->onCreated = [](Recorder& self)
                                 { self.GetEngine().Destroy(&self.Object()); };
                                 Record(x, "y");
                                 return x;
                             });
    E().Instantiate(*tmpl);
    // Destroying the object in its first creation handler ends the sequence there: x is not
    // enabled, and y on the same object is not even created.
    EXPECT_EQ(Take(), (Lines{"x:created"}));
    E().Step();
    const Lines frame = Take();
    // Counts instead of comparing the whole list, which leaves open what else is recorded. The
    // object must be destroyed once, and y must not get a frame.
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "x:destroyed"), 1);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "y:frame"), 0);
}

TEST_F(LifecycleTest, DisabledComponentSkipsFramesAndStartsWhenEnabled)
{
    Recorder* r = Record(Make("a"), "a");
    // Disabled after creation but before any frame, so its first call is still outstanding when it
    // is enabled below.
    r->SetEnabled(false);
    Take();
    E().Step();
    EXPECT_EQ(Take(), (Lines{}));
    r->SetEnabled(true);
    E().Step();
    EXPECT_EQ(Take(), (Lines{"a:enabled", "a:first", "a:frame", "a:after"}));
}

TEST_F(LifecycleTest, QuitReachesEveryLiveComponentOnce)
{
    Record(Make("a"), "a");
    Take();
    E().RunQuitHandlers();
    // The second call must add nothing, so a component is told to quit just once.
    E().RunQuitHandlers();
    EXPECT_EQ(Take(), (Lines{"a:quit"}));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables)
{
    SceneObject* hidden = Make("hidden");
    hidden->SetActive(false);
    SceneObject* o = Make("o");
    Record(o, "o");
    Take();
    // The object's own active flag does not change; the new parent's state is what disables it.
    // Moving it back to the root therefore enables it again without a call to SetActive.
    o->SetParent(hidden);
    EXPECT_EQ(Take(), (Lines{"o:disabled"}));
    EXPECT_FALSE(o->ActiveInHierarchy());
    o->SetParent(nullptr);
    EXPECT_EQ(Take(), (Lines{"o:enabled"}));
}
