/*
 * Checks that objects made under an active parent are active at once, whether created directly or
 * copied from a template. No frame is stepped, so the creation flags can only have been set inside
 * AddComponent and Instantiate.
 */
#include "support/EngineTest.h"

namespace
{
class Created : public engine::Component
{
public:
    bool created = false;

protected:
    void OnCreated() override { created = true; }
};

class ChildActivationTest : public testing_support::EngineTest
{
};
} // namespace

TEST_F(ChildActivationTest, ObjectsMadeUnderALiveActiveParentAreActive)
{
    engine::SceneObject* parent = Make("parent");
    engine::SceneObject* child = Make("child", parent);
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->AddComponent<Created>()->created);

    auto tmpl = engine::MakeTemplate("copy",
                                     [](engine::Engine& e)
                                     {
                                         // Created without a parent; the parent given to
                                         // Instantiate is what the copy ends up under.
                                         engine::SceneObject* o = e.CreateObject("copy");
                                         o->AddComponent<Created>();
                                         return o;
                                     });
    engine::SceneObject* copy = E().Instantiate(*tmpl, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_TRUE(copy->GetComponent<Created>()->created) << "creation runs inside the instantiate call";
}
