/*
 * Checks two things the engine derives from a component's class: the frame passes it takes part in
 * and the live list it appears in. The small component types here differ in what they override or
 * alias, and the tests read the class record directly or step the engine and compare a counter or
 * the listed pointers.
 */
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace
{
class FrameCounter : public Component
{
public:
    int frames = 0;

protected:
    void OnFrame() override { ++frames; }
};

/// Calls the base handler from its override, which must not take it out of the pass.
class CallsBase : public FrameCounter
{
protected:
    void OnFrame() override
    {
        Component::OnFrame();
        // The increment lives in FrameCounter, so without this call the counter would stay at 0
        // and ticking could not be observed.
        FrameCounter::OnFrame();
    }
};

// SpecialKindMarker inherits the alias, so it too names KindMarker as its kind; Plain has no alias
// and stays out of the list.
class KindMarker : public Component
{
public:
    using LiveKind = KindMarker;
};
class SpecialKindMarker : public KindMarker
{
};
class Plain : public Component
{
};

using PassesAndKindsTest = testing_support::EngineTest;

std::vector<KindMarker*> Listed(Engine& e)
{
    return e.Live<KindMarker>().ToVector();
}
} // namespace

TEST_F(PassesAndKindsTest, PassMembershipIsReadFromTheClass)
{
    EXPECT_EQ(ComponentClassOf::Get<Plain>().passes, 0);
    EXPECT_EQ(ComponentClassOf::Get<FrameCounter>().passes, 1u << int(FramePass::Frame));
    EXPECT_EQ(ComponentClassOf::Get<CallsBase>().passes, 1u << int(FramePass::Frame))
        << "inherited overrides count";

    auto* caller = Make("c")->AddComponent<CallsBase>();
    E().StepFrames(3);
    EXPECT_EQ(caller->frames, 3) << "an override that calls the base keeps ticking";
}

TEST_F(PassesAndKindsTest, KindListsFollowEnableDisableAndDestructionInCreationOrder)
{
    auto* a = Make("a")->AddComponent<KindMarker>();
    SceneObject* bObject = Make("b");
    auto* b = bObject->AddComponent<SpecialKindMarker>();
    auto* c = Make("c")->AddComponent<KindMarker>();
    Make("plain")->AddComponent<Plain>();
    EXPECT_EQ(Listed(E()), (std::vector<KindMarker*>{a, b, c})) << "subclasses join their base's kind";

    b->SetEnabled(false);
    EXPECT_EQ(Listed(E()), (std::vector<KindMarker*>{a, c}));
    b->SetEnabled(true);
    EXPECT_EQ(Listed(E()), (std::vector<KindMarker*>{a, b, c})) << "re-enabled components keep creation order";

    bObject->SetActive(false);
    EXPECT_EQ(Listed(E()), (std::vector<KindMarker*>{a, c})) << "an inactive object's components are not listed";
    bObject->SetActive(true);
    // The list is read after a full step, so this does not pin down whether a leaves it any
    // sooner.
    E().Destroy(&a->Object());
    E().Step();
    EXPECT_EQ(Listed(E()), (std::vector<KindMarker*>{b, c}));
    EXPECT_EQ(E().Live<KindMarker>().First(), b);
    EXPECT_EQ(E().Validate(), 0);
}
