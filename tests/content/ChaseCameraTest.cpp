/*
 * Checks that the chase camera stays above the terrain, both at rest beside a steep slope and
 * during a drive. Load picks a level and the fixture's helpers then compare the camera position
 * with that level's height grid. The first test searches the route for the spot where the camera
 * would sit deepest inside the hill and places the truck there. The second drives along the route
 * and records the extremes over all frames.
 */
#include "LevelTest.h"
#include "content/levels/ChaseCamera.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"

#include <gtest/gtest.h>

namespace content_test
{
namespace
{

using content::LevelProfile;
using content::LevelScene;
using engine::Vector3;

class ChaseCameraTest : public LevelTest
{
protected:
    // A long, low camera: its resting place behind a truck across the road lies inside the slope.
    static constexpr float kDistance = 30.0f;
    static constexpr float kHeight = 3.0f;

    // This has to run before the other helpers, since they find the terrain and the route through
    // m_level.
    void Load(const LevelProfile& level)
    {
        m_level = &level;
        LoadLevel(level.sceneName);
        Quillmar::UI::GameMenu::Open();
    }
    const engine::HeightGrid& Ground() const { return LevelScene::TerrainOf(*m_level).grid; }
    Vector3 CameraAt() { return engine::Camera::Main(E())->Node().Position(); }

    /// Metres the camera is above the ground under it (negative: inside the terrain).
    float CameraClearance()
    {
        const Vector3 at = CameraAt();
        return at.y - Ground().SampleHeight(at.x, at.z);
    }

    /// Whether the terrain lies between the truck and the camera.
    bool TerrainHidesTheTruck()
    {
        // The line starts 1.5 m above the truck's position, so that the ground the truck stands on
        // does not count as hiding it.
        const Vector3 from = Truck()->Node().Position() + Vector3{0.0f, 1.5f, 0.0f};
        const Vector3 to = CameraAt();
        // The line is sampled at 19 points, from 5 to 95 percent of its length. Both ends are left
        // out, and a ridge narrower than the spacing could slip through.
        for (int i = 1; i < 20; ++i)
        {
            const Vector3 p = Vector3::Lerp(from, to, static_cast<float>(i) / 20.0f);
            if (p.y < Ground().SampleHeight(p.x, p.z))
                return true;
        }
        return false;
    }

    /// A route point where a truck standing across the road has the slope rising highest behind
    /// it, and the heading (degrees) it stands at there.
    std::pair<Vector3, float> SteepestSpotAcrossTheRoad(float& rise)
    {
        const auto& route = LevelScene::TerrainOf(*m_level).route;
        std::pair<Vector3, float> best{route.front(), 0.0f};
        rise = -1e9f;
        // The first and the last point are skipped because the direction of the road is taken from
        // the neighbours on both sides.
        for (std::size_t i = 1; i + 1 < route.size(); ++i)
        {
            const Vector3 along = route[i + 1] - route[i - 1];
            // Taking x before z makes 0 degrees point along +z and 90 degrees along +x, the same
            // convention that sin and cos follow below. The factor converts radians to degrees.
            const float heading = std::atan2(along.x, along.z) * 57.2957795f;
            for (float turn : {90.0f, -90.0f})
            {
                const float yaw = (heading + turn) / 57.2957795f;
                const Vector3 behind = route[i] - Vector3{std::sin(yaw), 0.0f, std::cos(yaw)} * kDistance;
                // The rise is the ground height at the camera's resting place minus the height of
                // that place. With the route at 10 m and the ground behind at 15 m it is 15 - (10
                // + 3) = 2, so the camera would rest 2 m deep in the hill.
                const float r = Ground().SampleHeight(behind.x, behind.z) - (route[i].y + kHeight);
                if (r > rise)
                {
                    rise = r;
                    best = {route[i], heading + turn};
                }
            }
        }
        return best;
    }
};

TEST_F(ChaseCameraTest, StandingAcrossTheRoadUnderASlopeTheCameraStaysOutOfTheHill)
{
    Load(LevelProfile::Missions()[4]);
    float rise = 0.0f;
    const auto [spot, yaw] = SteepestSpotAcrossTheRoad(rise);
    // Without such a spot the test would pass without proving anything, so a change to the terrain
    // that removes it fails here.
    ASSERT_GT(rise, 1.0f) << "the camera's resting place lies inside the slope there";
    auto* chase = engine::Camera::Main(E())->Object().GetComponent<content::ChaseCamera>();
    // The camera gets the same distance and height that the search used; with other values the
    // chosen spot would no longer be the critical one.
    chase->distance = kDistance;
    chase->height = kHeight;
    PlaceStart(spot, yaw);
    for (int frame = 0; frame < 120; ++frame)
    {
        E().Step();
        ASSERT_GT(CameraClearance(), 0.3f) << "frame " << frame;
    }
    EXPECT_FALSE(TerrainHidesTheTruck());
}

TEST_F(ChaseCameraTest, OverAWholeDriveTheCameraIsNeverBelowTheGroundAndMovesSmoothly)
{
    Load(LevelProfile::Missions()[2]);
    E().Step();
    ASSERT_NE(Truck(), nullptr);
    float lowest = 1e9f;
    float biggestJump = 0.0f;
    // Starting from the present camera position keeps the first measured jump from being a
    // meaningless distance to the origin.
    Vector3 last = CameraAt();
    Drive(LevelScene::TerrainOf(*m_level).route, 30.0f, 60.0,
          [&]
          {
              lowest = std::min(lowest, CameraClearance());
              biggestJump = std::max(biggestJump, Vector3::Distance(CameraAt(), last));
              last = CameraAt();
              return false;
          });
    EXPECT_GT(lowest, 0.3f);
    EXPECT_LT(biggestJump, 1.5f) << "metres in one frame";
}

} // namespace
} // namespace content_test
