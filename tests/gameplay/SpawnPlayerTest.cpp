/*
 * Checks that a spawner creates its truck template once, on the first frame, with the position and
 * rotation of a given spawn point. The template carries a small recording component that copies
 * its pose while being created, which tells a truck created in place from one moved there
 * afterwards. The tests find the copy by its "Vehicle" tag.
 */
#include "gameplay/SpawnPlayer.h"

#include "gameplay/GameplayTest.h"

using namespace gameplay_test;
using engine::SceneObject;
using engine::Vector3;

namespace
{
/// Remembers where its object stood when it was created.
class PoseAtCreation : public engine::Component
{
public:
    Vector3 position;
    engine::Quaternion rotation;

protected:
    void OnCreated() override
    {
        position = Node().Position();
        rotation = Node().Rotation();
    }
};

class SpawnPlayerTest : public GameplayTest
{
protected:
    std::shared_ptr<const engine::Template> truck = ObjectTemplate("Truck",
                                                                   [](SceneObject& root)
                                                                   {
                                                                       root.SetTag("Vehicle");
                                                                       root.AddComponent<PoseAtCreation>();
                                                                   });
};
} // namespace

TEST_F(SpawnPlayerTest, CreatesTheTruckAtTheSpawnPointBeforeItsHandlersRun)
{
    SceneObject* spot = Make("Spawn");
    // The value has unit length (0.5 + 0.5 = 1) and is not the identity, so a spawner that dropped
    // the rotation would fail below.
    const engine::Quaternion turned{0.0f, 0.7071068f, 0.0f, 0.7071068f};
    spot->Node().SetPosition({10.0f, 2.0f, -5.0f});
    spot->Node().SetRotation(turned);
    auto* spawner = Make("Spawner")->AddComponent<SpawnPlayer>();
    spawner->truck = truck;
    spawner->truckPosition = spot;
    EXPECT_EQ(E().FindWithTag("Vehicle"), nullptr); // not before the first frame

    E().Step();
    SceneObject* created = E().FindWithTag("Vehicle");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Name(), "Truck");
    // The truck stands at the top level, under neither the spawner nor the spawn point.
    EXPECT_EQ(created->Parent(), nullptr);
    EXPECT_EQ(created->Node().Position(), (Vector3{10.0f, 2.0f, -5.0f}));
    auto* pose = created->GetComponent<PoseAtCreation>();
    // The live position checked above would also match after a late move; the recorded one matches
    // only if the pose was set before the handlers ran.
    EXPECT_EQ(pose->position, (Vector3{10.0f, 2.0f, -5.0f}));
    EXPECT_EQ(pose->rotation, turned);

    E().StepFrames(3);
    EXPECT_EQ(E().FindAllWithTag("Vehicle").size(), 1u); // once only
}

TEST_F(SpawnPlayerTest, WithoutTemplateNothingIsCreated)
{
    Make("Spawner")->AddComponent<SpawnPlayer>();
    E().Step();
    // The missing template is passed over silently, without a log line.
    EXPECT_EQ(E().FindWithTag("Vehicle"), nullptr);
    EXPECT_TRUE(m_log.Lines().empty());
}
