#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace
{
class Ticker : public Component
{
public:
    int frames = 0;

protected:
    void OnFrame() override { ++frames; }
};

/// Calls the base handler from its override, which must not take it out of the pass.
class CallsBase : public Ticker
{
protected:
    void OnFrame() override
    {
        Component::OnFrame();
        Ticker::OnFrame();
    }
};

class Marker : public Component
{
public:
    using LiveKind = Marker;
};
class SpecialMarker : public Marker
{
};
class Plain : public Component
{
};

using PassesAndKindsTest = testing_support::EngineTest;

std::vector<Marker*> Listed(Engine& e)
{
    return e.Live<Marker>().ToVector();
}
} // namespace

TEST_F(PassesAndKindsTest, PassMembershipIsReadFromTheClass)
{
    EXPECT_EQ(ComponentClassOf::Get<Plain>().passes, 0);
    EXPECT_EQ(ComponentClassOf::Get<Ticker>().passes, 1u << int(FramePass::Frame));
    EXPECT_EQ(ComponentClassOf::Get<CallsBase>().passes, 1u << int(FramePass::Frame))
        << "inherited overrides count";

    auto* caller = Make("c")->AddComponent<CallsBase>();
    E().StepFrames(3);
    EXPECT_EQ(caller->frames, 3) << "an override that calls the base keeps ticking";
}

TEST_F(PassesAndKindsTest, KindListsFollowEnableDisableAndDestructionInCreationOrder)
{
    auto* a = Make("a")->AddComponent<Marker>();
    SceneObject* bObject = Make("b");
    auto* b = bObject->AddComponent<SpecialMarker>();
    auto* c = Make("c")->AddComponent<Marker>();
    Make("plain")->AddComponent<Plain>();
    EXPECT_EQ(Listed(E()), (std::vector<Marker*>{a, b, c})) << "subclasses join their base's kind";

    b->SetEnabled(false);
    EXPECT_EQ(Listed(E()), (std::vector<Marker*>{a, c}));
    b->SetEnabled(true);
    EXPECT_EQ(Listed(E()), (std::vector<Marker*>{a, b, c})) << "re-enabled components keep creation order";

    bObject->SetActive(false);
    EXPECT_EQ(Listed(E()), (std::vector<Marker*>{a, c})) << "an inactive object's components are not listed";
    bObject->SetActive(true);
    E().Destroy(&a->Object());
    E().Step();
    EXPECT_EQ(Listed(E()), (std::vector<Marker*>{b, c}));
    EXPECT_EQ(E().Live<Marker>().First(), b);
    EXPECT_EQ(E().Validate(), 0);
}
