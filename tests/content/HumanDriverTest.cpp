#include "LevelTest.h"
#include "platform/engine/render/Camera.h"
#include "platform/vehicle/FuelModule.h"

#include <deque>
#include <gtest/gtest.h>

namespace content_test
{
namespace
{

using content::LevelProfile;
using content::LevelScene;
using engine::KeyCode;
using engine::Vector3;

constexpr float kRadToDeg = 57.2957795f;

/// What a player sees in one frame: where the truck is, where it points, how fast it goes, and
/// the road point it would aim at, chosen among those the camera shows.
struct Sight
{
    Vector3 position;
    float heading = 0.0f; ///< degrees, 0 along +z, 90 along +x
    float speedKmh = 0.0f;
    bool roadInView = false;
    Vector3 aim;
};

/// Drives like a new player with a keyboard: arrow keys only, each steering key on or off, acting
/// on what was on screen a reaction time ago, and aiming only at road the camera shows, no further
/// than a player judges a line on a mountain road.
class HumanDriver
{
public:
    static constexpr int kReactionFrames = 15; // 0.25 s at 60 frames a second
    static constexpr float kSightMetres = 35.0f;
    static constexpr float kCruiseKmh = 24.0f;
    static constexpr float kBendKmh = 14.0f;

    HumanDriver(engine::Engine& e, const std::vector<Vector3>& road) : m_engine(e), m_road(road) {}

    /// One frame: look, then act on the oldest look still in mind.
    void Frame(const engine::SceneObject& truck, float speedKmh)
    {
        m_seen.push_back(Look(truck, speedKmh));
        if (m_seen.size() <= kReactionFrames)
            return;
        const Sight sight = m_seen.front();
        m_seen.pop_front();
        Act(sight);
    }

    void LetGo()
    {
        for (KeyCode key : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow})
            Key(key, false);
    }

private:
    Sight Look(const engine::SceneObject& truck, float speedKmh)
    {
        Sight sight;
        sight.position = truck.Node().Position();
        const Vector3 forward = truck.Node().Forward();
        sight.heading = std::atan2(forward.x, forward.z) * kRadToDeg;
        sight.speedKmh = speedKmh;
        const engine::Camera* camera = engine::Camera::Main(m_engine);
        const Vector3 eye = camera->Node().Position();
        const Vector3 view = camera->Node().Forward();
        const float halfView = camera->FieldOfView() * 0.5f / kRadToDeg;
        // The road point furthest along that the camera shows within sight distance.
        while (m_next + 1 < m_road.size() && Flat(m_road[m_next] - sight.position) < 6.0f)
            ++m_next;
        for (std::size_t i = m_next; i < m_road.size(); ++i)
        {
            if (Flat(m_road[i] - sight.position) > kSightMetres)
                break;
            const Vector3 to = (m_road[i] - eye).Normalized();
            if (Vector3::Dot(to, view) < std::cos(halfView * 1.2f))
                continue; // off screen
            sight.aim = m_road[i];
            sight.roadInView = true;
        }
        return sight;
    }

    void Act(const Sight& sight)
    {
        float error = 0.0f;
        if (sight.roadInView)
        {
            const Vector3 to = sight.aim - sight.position;
            error = std::atan2(to.x, to.z) * kRadToDeg - sight.heading;
            while (error > 180.0f)
                error -= 360.0f;
            while (error < -180.0f)
                error += 360.0f;
        }
        Key(KeyCode::RightArrow, error > 4.0f);
        Key(KeyCode::LeftArrow, error < -4.0f);
        const float wanted = std::fabs(error) > 15.0f ? kBendKmh : kCruiseKmh;
        Key(KeyCode::UpArrow, sight.speedKmh < wanted);
        // The brake only while moving: held at a standstill it would reverse.
        Key(KeyCode::DownArrow, sight.speedKmh > wanted + 6.0f);
    }

    void Key(KeyCode key, bool held)
    {
        bool& state = m_held[static_cast<int>(key)];
        if (state == held)
            return;
        state = held;
        held ? m_engine.GetInput().PressKey(key) : m_engine.GetInput().ReleaseKey(key);
    }

    static float Flat(Vector3 v) { return std::hypot(v.x, v.z); }

    engine::Engine& m_engine;
    const std::vector<Vector3>& m_road;
    std::size_t m_next = 0;
    std::deque<Sight> m_seen;
    std::map<int, bool> m_held;
};

class HumanDriverTest : public LevelTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
#ifdef RIDGEHAUL_SANITIZED
        GTEST_SKIP() << "whole-level drives are too slow under the sanitizers";
#endif
        m_level = &LevelProfile::Missions()[static_cast<std::size_t>(GetParam())];
        LoadLevel(m_level->sceneName);
        Quillmar::UI::GameMenu::Open(); // as the loading screen does once the level is in
        E().StepFrames(30);
        ASSERT_NE(Truck(), nullptr);
    }
    const content::MountainTerrain& Terrain() const { return LevelScene::TerrainOf(*m_level); }
    double Allowed() const { return Terrain().RouteLength() / 3.0 + 60.0; }
    bool Ended() const { return TopMenu() != "GameMenu"; }
};

TEST_P(HumanDriverTest, AKeyboardDriverWinsTheLevel)
{
    HumanDriver driver(E(), Terrain().route);
    const int frames = static_cast<int>(Allowed() * 60.0);
    for (int frame = 0; frame < frames && !Ended(); ++frame)
    {
        driver.Frame(*Truck(), Controller()->SpeedKmh());
        E().Step();
    }
    driver.LetGo();
    EXPECT_EQ(TopMenu(), "LevelCompleteMenu")
        << "stopped " << LevelTest::Flat(Truck()->Node().Position() - Terrain().Goal()) << " m from the goal, fuel "
        << Truck()->GetComponent<engine::vehicle::FuelModule>()->amount() << ", speed " << Controller()->SpeedKmh();
}

TEST_P(HumanDriverTest, ThrottleAloneDoesNotWinFromLevelTwoOn)
{
    if (GetParam() == 0)
        GTEST_SKIP() << "the first level may forgive even that";
    E().GetInput().PressKey(KeyCode::UpArrow);
    const int frames = static_cast<int>(Allowed() * 60.0);
    for (int frame = 0; frame < frames && !Ended(); ++frame)
        E().Step();
    E().GetInput().ReleaseKey(KeyCode::UpArrow);
    EXPECT_EQ(TopMenu(), "LevelLoseMenu") << "a truck that does not steer goes over the ledge";
}

INSTANTIATE_TEST_SUITE_P(EveryMission, HumanDriverTest, ::testing::Range(0, 5),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

} // namespace
} // namespace content_test
