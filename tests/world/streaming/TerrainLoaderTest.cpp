/*
 * Checks the components that sit on top of the loader manager: a loader that turns its object's
 * boxes into requests, the player setup that sizes those boxes, and a component that holds a rigid
 * body until the terrain under it has loaded. Here the components issue the requests, and the
 * tests read the result from the references on the tiles. Setting a load mode can act at once, so
 * boxes are prepared before the mode is set. Two clocks matter: the manager's time is a fixture
 * field, while the rigid body delay runs on engine time.
 */
#include "StreamingTest.h"
#include "platform/engine/physics/RigidBody.h"
#include "world/streaming/RigidbodyWaitForTerrainLoad.h"
#include "world/streaming/VeldraGlobal.h"

using namespace Veldra;
using streaming_test::StreamingTest;

namespace
{
class TerrainLoaderTest : public StreamingTest
{
protected:
    TerrainLoaderTest() { StartManager(); }

    // Builds a loader on a new object. Extents are half sizes, so a regularHalf of 10 gives a box
    // 20 m wide. The mode is left to the caller, who can still adjust the boxes first.
    TerrainLoader* MakeLoader(engine::Vector3 at, double regularHalf, double impostorHalf = 0)
    {
        engine::SceneObject* truck = Make("Truck");
        truck->Node().SetPosition(at);
        auto* loader = truck->AddComponent<TerrainLoader>();
        loader->m_loadingBoundsRegular->extents({regularHalf, regularHalf, regularHalf});
        loader->m_loadingBoundsImpostor->extents({impostorHalf, impostorHalf, impostorHalf});
        return loader;
    }
    // Counts references, not tiles: a tile held for both its regular and its impostor scene adds
    // 2.
    int Held(const engine::SceneObject& o) const
    {
        int n = 0;
        for (const auto& tile : m_storage->m_terrainScenes)
            n += tile->HasRegularReference(&o) + tile->HasImpostorReference(&o);
        return n;
    }
};
} // namespace

TEST_F(TerrainLoaderTest, EmptyBoxesRequestNothing)
{
    // Shrinking an empty box by 0.001 must not turn it into one that reaches the tile under it.
    TerrainLoader* loader = MakeLoader({32, 0, 32}, 0);
    loader->LoadMode(LoadMode::RuntimeAlways);
    Settle(3);
    EXPECT_EQ(Held(loader->Object()), 0);
}

TEST_F(TerrainLoaderTest, TheBorderShrinkKeepsExactBoxesOffTheNextTile)
{
    // Centred on the border x = 64, a half-size of 64 ends exactly on the border x = 128: the box
    // must not reach the tile that starts there, but a hundredth more does.
    struct Case
    {
        double half;
        bool reachesNext;
    };
    // The first box spans 0 to 128 in x and, once shrunk, ends just short of the border. The
    // second ends at 128.01, so taking 0.001 off still leaves it past 128.
    for (const Case& c : {Case{64.0, false}, Case{64.01, true}})
    {
        TerrainLoader* loader = MakeLoader({64, 0, 32}, c.half);
        // One metre in y and z keeps the box in row 0, so the x extent alone decides the result.
        loader->m_loadingBoundsRegular->extents({c.half, 1, 1});
        loader->m_loadingBoundsRegular->center({64, 0, 32});
        loader->LoadMode(LoadMode::EditorAlways);
        // No frame is stepped in between: setting the mode has already made the request.
        EXPECT_TRUE(Tile(1, 0).HasRegularReference(&loader->Object()));
        EXPECT_EQ(Tile(2, 0).HasRegularReference(&loader->Object()), c.reachesNext) << c.half;
        // Both cases use the same tiles, so the loader and its references must be gone before the
        // next one starts.
        E().DestroyImmediate(&loader->Object());
        m_manager->UnloadAll(true);
    }
}

TEST_F(TerrainLoaderTest, ModesFollowingAndColliderBox)
{
    TerrainLoader* loader = MakeLoader({32, 0, 32}, 10);
    loader->LoadMode(LoadMode::RuntimeAlways);
    Advance(100);
    EXPECT_TRUE(Tile(0, 0).HasRegularReference(&loader->Object()));

    // It follows its object...
    loader->Object().Node().SetPosition({32 + 128, 0, 32});
    Settle(2);
    EXPECT_TRUE(Tile(2, 0).HasRegularReference(&loader->Object()));
    EXPECT_FALSE(Tile(0, 0).HasRegularReference(&loader->Object()));

    // ...unless following is off: then it keeps requesting around its boxes' last centres.
    loader->m_followTransform = false;
    // The object moves into tile (0,3), but the reference must stay where the box was last
    // centred.
    loader->Object().Node().SetPosition({32, 0, 32 + 192});
    Settle(2);
    EXPECT_TRUE(Tile(2, 0).HasRegularReference(&loader->Object()));

    // Collider-only: the collider box is used and does not follow.
    m_storage->m_colliderOnlyLoading = true;
    // Following is switched on again to show that the collider box ignores it. The object stands
    // at z = 224, so a reference on tile (0,0) can come only from the fixed box.
    loader->m_followTransform = true;
    loader->m_loadingBoundsCollider->center({32, 0, 32});
    loader->m_loadingBoundsCollider->extents({10, 10, 10});
    Settle(6);
    EXPECT_EQ(loader->m_shiftedBoundsCollider->center().x, 32);
    EXPECT_TRUE(Tile(0, 0).HasRegularReference(&loader->Object()));

    // Disabled drops every reference at once.
    loader->LoadMode(LoadMode::Disabled);
    EXPECT_EQ(Held(loader->Object()), 0);
}

TEST_F(TerrainLoaderTest, RuntimePlayerSetupSizesBoxesFromTheTileSize)
{
    engine::SceneObject* truck = Make("Truck");
    truck->Node().SetPosition({100, 0, 100});
    VeldraGlobal::FinalizePlayerObjectRuntime(truck, false);
    auto* loader = truck->GetComponent<TerrainLoader>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->LoadMode(), LoadMode::RuntimeAlways);
    // For 64 m tiles this is 80 m, and the impostor box below is 240 m. Both products are exact in
    // floating point, so they can be compared for equality.
    EXPECT_EQ(loader->m_loadingBoundsRegular->extents().x, 1.25 * kTileSize);
    EXPECT_EQ(loader->m_loadingBoundsImpostor->extents().x, 3.75 * kTileSize);
    EXPECT_GT(Held(*truck), 0) << "the first request happens with the new boxes, before any terrain exists";
}

TEST_F(TerrainLoaderTest, RigidBodiesWaitForTheirTile)
{
    struct Case
    {
        const char* what;
        engine::Vector3 at;
        bool body;
        bool preload;
        bool waits;
    };
    // The two waiting cases use different tiles, (1,1) and (2,2). The world is shared by all
    // cases, so "tile arrives later" needs a tile that no earlier case has loaded.
    for (const Case& c : {Case{"outside every tile", {-50, 0, 0}, true, false, false},
                          Case{"no rigid body", {32, 0, 32}, false, false, false},
                          Case{"tile arrives later", {96, 5, 96}, true, false, true},
                          Case{"tile already loaded", {160, 5, 160}, true, true, true}})
    {
        SCOPED_TRACE(c.what);
        engine::SceneObject* crate = Make("Crate");
        crate->Node().SetPosition(c.at);
        engine::RigidBody* body = c.body ? crate->AddComponent<engine::RigidBody>() : nullptr;
        auto* other = crate->AddComponent<TerrainLoader>();
        // Disabled, it requests no terrain itself and serves as the component that the wait must
        // enable at the end.
        other->SetEnabled(false);
        engine::SceneObject* holder = Make("Holder");
        if (c.preload)
        {
            // The holder's reference brings the tile in before the waiting component exists, which
            // covers the path where there is no load left to wait for.
            m_manager->GetTerrainSceneAtPosition(Vector3Double(c.at))->AddRegularReference(holder);
            Advance(100);
        }
        auto* wait = crate->AddComponent<RigidbodyWaitForTerrainLoad>();
        wait->m_componentsToActivate.emplace_back(other);
        // The component can remove itself during the very next step, so its lifetime is watched
        // through a Ref; the raw pointer would dangle.
        engine::Ref<RigidbodyWaitForTerrainLoad> alive(wait);
        E().Step();
        EXPECT_EQ(bool(alive), c.waits);
        if (!c.waits)
        {
            if (body)
            {
                EXPECT_TRUE(body->UseGravity()) << "left untouched";
            }
            continue;
        }
        // Gravity stays off while waiting, so the crate cannot fall through ground that has not
        // loaded yet.
        EXPECT_FALSE(body->UseGravity());
        if (!c.preload)
        {
            Settle(3);
            EXPECT_FALSE(body->UseGravity()) << "nobody asked for the tile yet";
            m_manager->GetTerrainSceneAtPosition(Vector3Double(c.at))->AddRegularReference(holder);
            // Moves the manager's clock so that the throttled load may run, then gives it one
            // frame. The delay measured below starts only after the tile is in.
            m_now += 100;
            E().Step();
        }
        // The two steps bracket a delay of about two seconds: 1.9 s is too early, and 2.1 s in
        // total is enough. After that gravity is back, the listed component is enabled and the
        // waiting component is gone.
        E().StepSeconds(1.9);
        EXPECT_FALSE(body->UseGravity()) << "not before the delay";
        E().StepSeconds(0.2);
        EXPECT_TRUE(body->UseGravity());
        EXPECT_TRUE(other->Enabled());
        EXPECT_FALSE(alive);
    }
}
