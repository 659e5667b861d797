// The floating origin's equivalence over 20 km: the same tile loads and the same unshifted
// positions with shifting on as with it off. Not part of `make test` (the suite drives 1.5 km).
#include "tools/WorldGenerator.h"
#include "world/streaming/origin/KinematicOriginDrive.h"

#include <gtest/gtest.h>

TEST(OriginEquivalenceSoak, TwentyKilometresWithAndWithoutShifting)
{
    testing_support::TempFolder folder;
    tools::WorldSettings settings;
    settings.tilesX = settings.tilesZ = 8;
    settings.tileSize = 64;
    settings.resolution = 9;
    settings.impostorResolution = 3;
    settings.heightRange = 40.0f;
    settings.threads = 2;
    std::string error;
    ASSERT_TRUE(tools::WorldGenerator(settings).Write(folder.Path() / "world", error)) << error;

    origin_test::DrivePlan plan;
    plan.metres = 20000.0;
    const origin_test::DriveRecord shifting = origin_test::DriveKinematically(folder.Path() / "world", plan);
    plan.threshold = 1e9f;
    const origin_test::DriveRecord still = origin_test::DriveKinematically(folder.Path() / "world", plan);
    EXPECT_GT(shifting.shifts, 250);
    EXPECT_EQ(shifting.tileEvents, still.tileEvents);
    EXPECT_LT(origin_test::LargestGap(shifting, still), 0.01);
}
