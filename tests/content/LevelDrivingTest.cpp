#include "LevelTest.h"
#include "content/levels/LevelEndLatch.h"
#include "content/levels/StreamedWorld.h"
#include "platform/ui/Text.h"
#include "platform/engine/render/Camera.h"
#include "platform/vehicle/FuelModule.h"

#include <gtest/gtest.h>

namespace content_test
{
namespace
{

using content::LevelProfile;
using content::LevelScene;
using engine::Vector3;

std::vector<const LevelProfile*> Missions()
{
    std::vector<const LevelProfile*> all;
    for (const LevelProfile& level : LevelProfile::Missions())
        all.push_back(&level);
    return all;
}

/// Heading in degrees (0 along +z, 90 along +x) from one ground point to another.
float YawTowards(Vector3 from, Vector3 to)
{
    return std::atan2(to.x - from.x, to.z - from.z) * 57.2957795f;
}

class LevelDrivingTest : public LevelTest, public ::testing::WithParamInterface<const LevelProfile*>
{
protected:
    void SetUp() override
    {
        m_level = GetParam();
        LoadLevel(m_level->sceneName);
        Quillmar::UI::GameMenu::Open(); // as the loading screen does once the level is in
    }

    const content::MountainTerrain& Terrain() const { return LevelScene::TerrainOf(*m_level); }

    /// Drives from a yard point straight at a failure zone's point and returns the menu on top
    /// when the run ends (at the latest after 30 seconds).
    std::string DriveInto(Vector3 from, Vector3 target)
    {
        PlaceStart(from, YawTowards(from, target));
        E().Step();
        Drive({target}, 15.0f, 30.0, [] { return TopMenu() != "GameMenu"; });
        return TopMenu();
    }

    /// What the level lose menu says about how the level was lost.
    std::string LossReason()
    {
        engine::SceneObject* label = Find(content::LevelEndLatch::kLossReasonLabel);
        auto* text = label ? label->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->GetText() : "(no reason shown)";
    }
};

TEST_P(LevelDrivingTest, DrivingTheRouteReachesTheGoal)
{
    E().Step();
    ASSERT_NE(Truck(), nullptr);
    const auto& route = Terrain().route;
    // Generous: the truck holds about 30 km/h (8 m/s), slower on the steep parts.
    const double allowed = Terrain().RouteLength() / 4.0 + 30.0;
    const bool reached = Drive(route, 30.0f, allowed, [] { return TopMenu() == "LevelCompleteMenu"; });
    ASSERT_TRUE(reached) << "truck stopped " << LevelTest::Flat(Truck()->Node().Position() - Terrain().Goal())
                         << " m from the goal";
    EXPECT_EQ(E().Settings().GetInt("levelAt", 0), IndexOf(m_level->sceneName) + 1);
    EXPECT_GT(Truck()->GetComponent<engine::vehicle::FuelModule>()->amount(), 0.0f)
        << "the tank lasts the route";
    EXPECT_GT(Truck()->Node().Up().y, 0.9f) << "the truck arrives on its wheels";
    EXPECT_LT(Vector3::Distance(engine::Camera::Main(E())->Node().Position(), Truck()->Node().Position()),
              30.0f)
        << "the camera followed the truck";
}

TEST_P(LevelDrivingTest, DrivingIntoTheWaterLosesTheLevel)
{
    const auto& t = Terrain();
    EXPECT_EQ(DriveInto(t.Start(), t.waterCentre), "LevelLoseMenu");
    EXPECT_EQ(LossReason(), "The truck went into the water.");
}

TEST_P(LevelDrivingTest, DrivingOverTheCliffLosesTheLevel)
{
    // From the yard's side, clear of a trailer standing behind the start.
    const auto& t = Terrain();
    const Vector3 from = t.Start() + Vector3{-6.0f, 0.0f, -4.0f};
    EXPECT_EQ(DriveInto(from, t.cliffEdge + Vector3{-6.0f, 0.0f, -15.0f}), "LevelLoseMenu");
    EXPECT_EQ(LossReason(), "The truck went over the cliff.");
}

TEST_P(LevelDrivingTest, DrivingIntoTheBarrierLosesTheLevel)
{
    const auto& t = Terrain();
    EXPECT_EQ(DriveInto(t.Start(), t.barrierPosition), "LevelLoseMenu");
    EXPECT_EQ(LossReason(), "The truck crashed into the barrier.");
}

INSTANTIATE_TEST_SUITE_P(EveryMission, LevelDrivingTest, ::testing::ValuesIn(Missions()),
                         [](const auto& info) { return info.param->sceneName; });

/// The missions whose road runs along a ledge.
std::vector<const LevelProfile*> LedgeMissions()
{
    std::vector<const LevelProfile*> ledges;
    for (const LevelProfile* level : Missions())
        if (level->terrain.ledgeDrop > 0.0f)
            ledges.push_back(level);
    return ledges;
}

class LedgeDrivingTest : public LevelDrivingTest
{
};

TEST_P(LedgeDrivingTest, DrivingOffTheLedgeLosesTheLevel)
{
    const auto& t = Terrain();
    ASSERT_FALSE(t.ravine.empty());
    // From the road beside the middle section, turned straight at the ravine.
    const content::RavineSection& section = t.ravine[t.ravine.size() / 2];
    const Vector3 road = *std::min_element(t.route.begin(), t.route.end(), [&](Vector3 a, Vector3 b)
                                           { return Flat(a - section.centre) < Flat(b - section.centre); });
    EXPECT_EQ(DriveInto(road, {section.centre.x, road.y, section.centre.z}), "LevelLoseMenu");
    const Vector3 at = Truck()->Node().Position();
    EXPECT_GT(Flat(at - road), t.roadWidth * 0.5f + 2.0f) << "lost over the edge, not on the road";
    EXPECT_LT(Truck()->Node().Forward().y, -0.1f) << "nose down, on the way into the ravine";
    EXPECT_EQ(LossReason(), "The truck fell into the ravine.");
}

INSTANTIATE_TEST_SUITE_P(LedgeMissions, LedgeDrivingTest, ::testing::ValuesIn(LedgeMissions()),
                         [](const auto& info) { return info.param->sceneName; });

class FreeRoamDrivingTest : public LevelTest
{
};

TEST_F(FreeRoamDrivingTest, TheRoadCarriesTheTruckAcrossTheOpenTerrain)
{
    m_level = &LevelProfile::FreeRoam();
    LoadLevel(m_level->sceneName);
    Quillmar::UI::GameMenu::Open();
    E().Step();
    // Free roam streams the generated world when it was built; its road then leads the drive.
    const std::vector<Vector3>& route =
        content::StreamedWorld::Available() ? content::StreamedWorld::Route() : LevelScene::TerrainOf(*m_level).route;
    E().StepSeconds(3.5); // the ground under the truck arrives and gravity takes hold
    const Vector3 start = content::StreamedWorld::Unshifted(Truck()->Node().Position());
    Drive(route, 40.0f, 45.0, [] { return false; });
    EXPECT_EQ(TopMenu(), "GameMenu") << "nothing ends a free drive";
    EXPECT_GT(LevelTest::Flat(content::StreamedWorld::Unshifted(Truck()->Node().Position()) - start), 250.0f);
    EXPECT_GT(Truck()->Node().Up().y, 0.9f);
}

} // namespace
} // namespace content_test
