/*
 * Follows the destroy mark that a request puts on an object and its children, and what becomes of
 * it when an object changes parent before the destruction is carried out. Marks are read right
 * after the move; the outcome is read through references after stepping, because raw pointers to
 * destroyed objects would dangle.
 */
#include "support/EngineTest.h"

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

using DestroyMarksTest = testing_support::EngineTest;
} // namespace

TEST_F(DestroyMarksTest, AChildMovedAwayFromAParentAwaitingDestructionLivesOn)
{
    SceneObject* parent = Make("parent");
    SceneObject* child = Make("child", parent);
    SceneObject* grandchild = Make("grandchild", child);
    auto* ticker = grandchild->AddComponent<Ticker>();
    SceneObject* stays = Make("stays", parent);
    Ref<SceneObject> parentRef(parent), childRef(child), staysRef(stays);

    E().Destroy(parent);
    EXPECT_TRUE(child->IsDestroyRequested());
    child->SetParent(nullptr);
    EXPECT_FALSE(child->IsDestroyRequested()) << "the mark came from the parent it left";
    EXPECT_FALSE(grandchild->IsDestroyRequested());
    E().StepFrames(2);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(staysRef);
    ASSERT_TRUE(childRef);
    // Both steps count, including the one in which the former parent was destroyed.
    EXPECT_EQ(ticker->frames, 2) << "its subtree keeps running";
    E().Destroy(child);
    E().Step();
    EXPECT_FALSE(childRef) << "and can still be destroyed later";
}

TEST_F(DestroyMarksTest, MarksFollowTheNewParentAndAnOwnRequestStays)
{
    SceneObject* doomed = Make("doomed");
    SceneObject* alive = Make("alive");
    SceneObject* moved = Make("moved");
    SceneObject* requested = Make("requested", doomed);
    Ref<SceneObject> movedRef(moved), requestedRef(requested);

    E().Destroy(doomed);
    // This object is now marked twice over: through its parent and by its own request. Moving it
    // away may lift only the inherited mark.
    E().Destroy(requested);
    moved->SetParent(doomed);
    EXPECT_TRUE(moved->IsDestroyRequested()) << "moved under a parent that goes";
    requested->SetParent(alive);
    EXPECT_TRUE(requested->IsDestroyRequested()) << "its own request survives the move";
    E().Step();
    EXPECT_FALSE(movedRef);
    EXPECT_FALSE(requestedRef);
}

TEST_F(DestroyMarksTest, AnUnloadCompletesWhenAChildBecomesARootOfTheUnloadingScene)
{
    E().Scenes().AddToBuildList("Level",
                                [](Engine& e)
                                {
                                    SceneObject* root = e.CreateObject("root");
                                    e.CreateObject("child", root);
                                });
    E().Scenes().Load(0);
    // The load has to be carried out by a frame before the scene's objects can be found.
    E().Step();
    SceneObject* child = E().FindObject("child");
    ASSERT_NE(child, nullptr);
    Ref<SceneObject> childRef(child);

    bool unloaded = false;
    ASSERT_TRUE(E().Scenes().UnloadAsync("Level", [&] { unloaded = true; }));
    // Losing its parent does not take the child out of its scene. Were the inherited mark simply
    // dropped here, the child would outlive the request and the scene could not become empty.
    child->SetParent(nullptr); // a root of the scene being unloaded now
    EXPECT_TRUE(child->IsDestroyRequested()) << "it goes with the scene";
    E().StepFrames(2);
    EXPECT_TRUE(unloaded);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(E().Scenes().FindLoaded("Level").IsValid());
}
