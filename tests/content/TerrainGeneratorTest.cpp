/*
 * Checks the generated mountain terrains by sampling their height grids along and around the road.
 * The parameterised tests hold for every mission and for free roam and share the terrains that
 * LevelScene hands out per profile, while the single tests compare levels with each other, inspect
 * hazards and ravines, or generate terrains of their own from special settings. Most checks reduce
 * many samples to one worst or nearest value and compare that with a limit taken from the profile
 * or the terrain.
 */
#include "content/levels/LevelProfile.h"
#include "content/levels/LevelScene.h"
#include "content/levels/MountainTerrain.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace content
{
namespace
{

using engine::Vector3;

/// Terrains are costly to make: each profile's is made once for the whole test program.
const MountainTerrain& TerrainOf(const LevelProfile& level)
{
    return LevelScene::TerrainOf(level);
}

// Holds pointers to the profiles, not copies, so the profiles must outlive the tests that receive
// them.
std::vector<const LevelProfile*> AllProfiles()
{
    std::vector<const LevelProfile*> all;
    for (const LevelProfile& level : LevelProfile::Missions())
        all.push_back(&level);
    all.push_back(&LevelProfile::FreeRoam());
    return all;
}

/// Walks the road's middle line in steps of `step` metres, calling `visit` with each point and the
/// unit direction of travel there.
template <class Visit> void WalkRoad(const MountainTerrain& terrain, float step, Visit visit)
{
    const auto& route = terrain.route;
    // Each stretch between waypoints starts again at distance 0, so points are at most `step`
    // apart but often closer: a 4 m stretch walked in steps of 3 gives points at 0 and 3, then the
    // next waypoint 1 m on. The route's very last waypoint is not visited.
    for (std::size_t i = 0; i + 1 < route.size(); ++i)
    {
        const Vector3 a = route[i];
        const Vector3 b = route[i + 1];
        const Vector3 along = Vector3{b.x - a.x, 0.0f, b.z - a.z};
        const float length = along.Magnitude();
        // A stretch without horizontal length never enters this loop, which keeps both divisions
        // by `length` from dividing by zero.
        for (float d = 0.0f; d < length; d += step)
            visit(Vector3::Lerp(a, b, d / length), along / length);
    }
}

class TerrainGeneratorTest : public ::testing::TestWithParam<const LevelProfile*>
{
};

TEST_P(TerrainGeneratorTest, RouteRunsFromTheStartToTheGoalOnTheRoadSurface)
{
    const MountainTerrain& terrain = TerrainOf(*GetParam());
    ASSERT_GE(terrain.route.size(), 20u);
    // The terrain is centred on the origin, so z runs from -half to half. With a size of 400 the
    // start must lie below z = -100 and the goal above 100.
    const float half = GetParam()->terrain.size * 0.5f;
    EXPECT_LT(terrain.Start().z, -half * 0.5f) << "the start lies near the -z edge";
    EXPECT_GT(terrain.Goal().z, half * 0.5f) << "the goal lies near the +z edge";
    for (std::size_t i = 0; i < terrain.route.size(); ++i)
    {
        const Vector3 p = terrain.route[i];
        ASSERT_TRUE(terrain.grid.Contains(p.x, p.z)) << "waypoint " << i;
        EXPECT_NEAR(terrain.grid.SampleHeight(p.x, p.z), p.y, 0.05f) << "waypoint " << i;
        if (i > 0)
        {
            // Waypoints are laid 4 m apart, give or take 0.6 m. The last stretch takes up whatever
            // length remains and may measure from 1.9 to 6.1 m.
            const float tolerance =
                i + 1 == terrain.route.size() ? 2.1f : 0.6f; // the goal ends the last step
            EXPECT_NEAR(Vector3::Distance(p, terrain.route[i - 1]), 4.0f, tolerance) << "waypoint " << i;
        }
    }
}

TEST_P(TerrainGeneratorTest, RoadIsFlatAcrossItsWidth)
{
    const MountainTerrain& terrain = TerrainOf(*GetParam());
    // Stays half a metre inside the road's border, where the shoulder begins to blend into the
    // slope. A road 8 m wide is sampled 1.75 and 3.5 m to each side of the middle.
    const float edge = terrain.roadWidth * 0.5f - 0.5f;
    float worst = 0.0f;
    WalkRoad(terrain, 3.0f,
             [&](Vector3 middle, Vector3 along)
             {
                 // The travel direction turned a quarter to the right: heading along +z gives +x.
                 // It keeps unit length, so the offsets are metres.
                 const Vector3 side{along.z, 0.0f, -along.x};
                 const float centre = terrain.grid.SampleHeight(middle.x, middle.z);
                 for (float offset : {-edge, -edge * 0.5f, edge * 0.5f, edge})
                 {
                     const Vector3 p = middle + side * offset;
                     worst = std::max(worst, std::fabs(terrain.grid.SampleHeight(p.x, p.z) - centre));
                 }
             });
    EXPECT_LT(worst, 0.08f) << "height difference across the road, metres";
}

TEST_P(TerrainGeneratorTest, RoadGradeStaysUnderTheLevelsMaximum)
{
    const MountainTerrain& terrain = TerrainOf(*GetParam());
    // Longer than the usual 4 m between waypoints, so the walk normally yields one point per
    // stretch and the grade is measured from waypoint to waypoint.
    const float window = 5.0f;
    float steepest = 0.0f;
    std::vector<Vector3> points;
    WalkRoad(terrain, window, [&](Vector3 p, Vector3) { points.push_back(p); });
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        const float rise = terrain.grid.SampleHeight(points[i].x, points[i].z) -
                           terrain.grid.SampleHeight(points[i - 1].x, points[i - 1].z);
        const float run = std::hypot(points[i].x - points[i - 1].x, points[i].z - points[i - 1].z);
        // Very short runs are left out because a tiny height difference would read as a steep
        // grade: 5 cm over 25 cm is already 0.2.
        if (run > 1.0f)
            steepest = std::max(steepest, std::fabs(rise) / run);
    }
    EXPECT_LE(steepest, GetParam()->terrain.maxGrade);
    // A lower bound as well, since a level road would pass the maximum without proving anything.
    EXPECT_GT(steepest, GetParam()->terrain.maxGrade * 0.6f) << "the road really climbs";
    EXPECT_GT(terrain.Goal().y - terrain.Start().y, 0.0f);
}

TEST_P(TerrainGeneratorTest, TheSlopesRiseBesideTheRoad)
{
    const MountainTerrain& terrain = TerrainOf(*GetParam());
    // The road runs broadly along z, so going 90 m along x from its middle waypoint leads up the
    // slopes. Taking the lower of the two heights makes both sides rise.
    const Vector3 middle = terrain.route[terrain.route.size() / 2];
    const float far = 90.0f;
    const float left = terrain.grid.SampleHeight(middle.x - far, middle.z);
    const float right = terrain.grid.SampleHeight(middle.x + far, middle.z);
    EXPECT_GT(std::min(left, right), middle.y + 0.2f * GetParam()->terrain.mountainHeight);
}

// The scene name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(EveryLevel, TerrainGeneratorTest, ::testing::ValuesIn(AllProfiles()),
                         [](const auto& info) { return info.param->sceneName; });

TEST(TerrainGenerator, SameSeedSameTerrainOtherSeedOtherTerrain)
{
    MountainTerrainSettings settings{.seed = 5, .size = 300.0f, .resolution = 129};
    const MountainTerrain a = MountainTerrain::Generate(settings);
    const MountainTerrain b = MountainTerrain::Generate(settings);
    // Compared exactly, without a tolerance: the same settings must repeat every height and
    // waypoint bit for bit.
    EXPECT_EQ(a.grid.Heights(), b.grid.Heights());
    EXPECT_EQ(a.grid.Position(), b.grid.Position());
    EXPECT_EQ(a.route, b.route);

    settings.seed = 6;
    const MountainTerrain c = MountainTerrain::Generate(settings);
    EXPECT_NE(a.grid.Heights(), c.grid.Heights());
}

TEST(TerrainGenerator, YardHazardsLieOffTheRoad)
{
    const MountainTerrain& terrain = TerrainOf(LevelProfile::Missions()[0]);
    ASSERT_TRUE(terrain.hasHazards);
    const engine::HeightGrid& grid = terrain.grid;
    const Vector3 start = terrain.Start();

    // The water lies below the yard inside the basin.
    EXPECT_LT(grid.SampleHeight(terrain.waterCentre.x, terrain.waterCentre.z), terrain.waterCentre.y - 1.0f);
    // One radius from the centre the ground has come back up to the water level, so this point is
    // the shore.
    EXPECT_NEAR(grid.SampleHeight(terrain.waterCentre.x + terrain.waterRadius, terrain.waterCentre.z),
                terrain.waterCentre.y, 0.3f);
    // The yard is level up to the cliff edge, and the ground falls away behind it.
    const Vector3 edge = terrain.cliffEdge;
    // The yard lies on the +z side of the edge and the drop on the -z side. With the start at 20 m
    // and a drop of 8, the ground 6 m out must be below 13 m.
    EXPECT_NEAR(grid.SampleHeight(edge.x, edge.z + 1.0f), start.y, 0.05f);
    EXPECT_LT(grid.SampleHeight(edge.x, edge.z - 6.0f), start.y - terrain.cliffDrop + 1.0f);
    // The barrier stands on level yard ground.
    EXPECT_NEAR(grid.SampleHeight(terrain.barrierPosition.x, terrain.barrierPosition.z), start.y, 0.05f);

    for (Vector3 hazard : {terrain.waterCentre, terrain.cliffEdge, terrain.barrierPosition})
    {
        float nearest = 1e9f;
        for (Vector3 p : terrain.route)
            nearest = std::min(nearest, std::hypot(p.x - hazard.x, p.z - hazard.z));
        EXPECT_GT(nearest, terrain.roadWidth) << "a hazard is never on the road";
        EXPECT_LT(Vector3::Distance(hazard, start), 40.0f) << "but within a short drive of the start";
    }
    EXPECT_FALSE(TerrainOf(LevelProfile::FreeRoam()).hasHazards);
}

TEST(TerrainGenerator, LaterLevelsAreLongerAndSteeper)
{
    const auto missions = LevelProfile::Missions();
    ASSERT_GE(missions.size(), 3u);
    // Each mission is measured against the one before it, so the order of the list matters. The
    // tank shrinks while the road grows.
    for (std::size_t i = 1; i < missions.size(); ++i)
    {
        EXPECT_GT(TerrainOf(missions[i]).RouteLength(), TerrainOf(missions[i - 1]).RouteLength() + 50.0f);
        EXPECT_GT(missions[i].terrain.maxGrade, missions[i - 1].terrain.maxGrade);
        EXPECT_LT(missions[i].startFuel, missions[i - 1].startFuel);
    }
}

TEST(TerrainGenerator, ALedgeRoadRunsAboveARavineOnItsSideOnly)
{
    int ledges = 0;
    for (const LevelProfile& level : LevelProfile::Missions())
    {
        const MountainTerrain& terrain = TerrainOf(level);
        const float drop = level.terrain.ledgeDrop;
        if (drop <= 0.0f)
        {
            EXPECT_TRUE(terrain.ravine.empty()) << level.sceneName;
            continue;
        }
        ++ledges;
        ASSERT_GT(terrain.ravine.size(), 20u) << level.sceneName << ": the ravine runs along most of the road";
        for (const RavineSection& section : terrain.ravine)
        {
            // A pointer into the route rather than a copy, because the waypoints before and after
            // it give the road's direction below.
            const Vector3* nearest = &terrain.route.front();
            for (const Vector3& p : terrain.route)
                if (std::hypot(p.x - section.centre.x, p.z - section.centre.z) <
                    std::hypot(nearest->x - section.centre.x, nearest->z - section.centre.z))
                    nearest = &p;
            const float across = std::hypot(nearest->x - section.centre.x, nearest->z - section.centre.z);
            // Half the zone's width is taken off to reach its near side. With a road 8 m wide and
            // a zone 20 m wide, the centre must be more than 17 m away.
            EXPECT_GT(across - section.size.x * 0.5f, terrain.roadWidth * 0.5f + 3.0f)
                << level.sceneName << ": a truck on the road never touches the ravine's zone";
            // For a drop of 30 m the zone's top must lie more than 9 m below the road and the
            // ground under it more than 24 m below.
            EXPECT_LT(section.centre.y + section.size.y * 0.5f, nearest->y - 0.3f * drop) << level.sceneName;
            EXPECT_LT(terrain.grid.SampleHeight(section.centre.x, section.centre.z), nearest->y - 0.8f * drop)
                << level.sceneName << ": the ground falls away under the zone";
            // The ravine lies on the profile's side of the road, driving towards the goal.
            const Vector3 next = nearest + 1 < terrain.route.data() + terrain.route.size() ? nearest[1] : *nearest;
            // At either end of the route the missing neighbour is replaced by the waypoint itself,
            // so the direction comes from one stretch instead of two.
            const Vector3 previous = nearest > terrain.route.data() ? nearest[-1] : *nearest;
            const Vector3 along = next - previous;
            // A cross product in the ground plane, positive to the right of travel. Driving along
            // (0, 0, 8) with the centre 15 m towards +x gives 120, which agrees with a positive
            // `ledgeSide`. Only the sign counts, so `along` needs no unit length.
            const float right = (section.centre.x - nearest->x) * along.z - (section.centre.z - nearest->z) * along.x;
            EXPECT_GT(right * level.terrain.ledgeSide, 0.0f) << level.sceneName;
        }
    }
    // Without this count the loop would also pass if no level had a ledge.
    EXPECT_GE(ledges, 2) << "the last levels run along ledges";
}

TEST(TerrainGenerator, OddSettingsStillGiveAUsableTerrain)
{
    // A tiny terrain is widened to hold the yards; a single sample per side is raised to two.
    engine::LogCapture log;
    // The log capture is already in place, so the warnings from this call are counted below. The
    // grade is NaN, which could otherwise spread through the road's heights; the finite check on
    // each waypoint watches for that.
    const MountainTerrain tiny =
        MountainTerrain::Generate({.size = 10.0f, .resolution = 1, .maxGrade = std::nanf("")});
    EXPECT_EQ(tiny.grid.Resolution(), 2);
    EXPECT_GE(tiny.grid.Size().x, 190.0f);
    EXPECT_GE(tiny.route.size(), 2u);
    for (const auto& p : tiny.route)
        EXPECT_TRUE(std::isfinite(p.y));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Mountain terrain: resolution raised to 2"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Mountain terrain: maximum grade raised to 0"), 1);
    EXPECT_EQ(log.Lines().size(), 3u) << "size, resolution and grade";
}

} // namespace
} // namespace content
