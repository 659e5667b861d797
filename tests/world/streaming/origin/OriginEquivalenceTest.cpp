/*
 * Drives the same kinematic loop twice over one generated world, first with a low shift threshold
 * and then with one that is out of reach, and compares the two records. Tile events must match in
 * number and order, and unshifted positions must agree within a centimetre.
 */
#include "world/streaming/origin/KinematicOriginDrive.h"
#include "tools/WorldGenerator.h"

#include <gtest/gtest.h>

namespace
{

class OriginEquivalenceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<testing_support::TempFolder>();
        tools::WorldSettings settings;
        // Eight tiles of 64 m make 512 m a side. The loop's default centre of 256 and radius of
        // 180 keep the truck between 76 and 436, inside the world.
        settings.tilesX = settings.tilesZ = 8;
        settings.tileSize = 64;
        settings.resolution = 9;
        settings.impostorResolution = 3;
        settings.heightRange = 40.0f;
        settings.threads = 2;
        std::string error;
        ASSERT_TRUE(tools::WorldGenerator(settings).Write(s_folder->Path() / "world", error)) << error;
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    static inline std::unique_ptr<testing_support::TempFolder> s_folder;
};

TEST_F(OriginEquivalenceTest, ShiftingChangesNeitherTileLoadsNorWorldPositions)
{
    // 1.5 km here; the soak drives 20 km.
    origin_test::DrivePlan plan;
    plan.metres = 1500.0;
    const origin_test::DriveRecord shifting = origin_test::DriveKinematically(s_folder->Path() / "world", plan);
    plan.threshold = 1e9f;
    const origin_test::DriveRecord still = origin_test::DriveKinematically(s_folder->Path() / "world", plan);

    EXPECT_GT(shifting.shifts, 15);
    EXPECT_EQ(still.shifts, 0);
    EXPECT_GT(still.tileEvents.size(), 20u);
    EXPECT_EQ(shifting.tileEvents.size(), still.tileEvents.size());
    for (std::size_t i = 0; i < shifting.tileEvents.size() && i < still.tileEvents.size(); ++i)
        if (shifting.tileEvents[i] != still.tileEvents[i])
        {
            ADD_FAILURE() << "event " << i << ": " << shifting.tileEvents[i] << " against " << still.tileEvents[i];
            // One early difference can displace all later events, so the first is reported alone.
            break;
        }
    EXPECT_LT(origin_test::LargestGap(shifting, still), 0.01);
}

} // namespace
