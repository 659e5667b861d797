/*
 * Steps a fly camera over flat terrain in a running engine and checks where held keys and a mouse
 * drag take it: speed and direction, the floor above the ground, flight at time scale 0, and
 * heading under a roll. SetUp builds the scene and steps once before any input arrives. Hold
 * presses keys, runs a second and returns the displacement, so the movement tests compare
 * distances and not absolute positions.
 */
#include "photomode/PhotoFlyCamera.h"

#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Camera.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace Veldra;

namespace
{

/// A fly camera 20 m above flat ground (height 0, 400 m square around the origin).
class PhotoFlyCameraTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        SceneObject* ground = Make("Ground");
        ground->Node().SetPosition({-200.0f, 0.0f, -200.0f});
        // The grid extends from its object's corner, so the -200 m offset centres the 400 m square
        // under the camera.
        ground->AddComponent<Terrain>()->SetGrid(HeightGrid(17, {400.0f, 10.0f, 400.0f}));
        SceneObject* object = Make("Photo Camera");
        object->Node().SetPosition({0.0f, 20.0f, 0.0f});
        object->AddComponent<Camera>();
        fly = object->AddComponent<PhotoFlyCamera>();
        E().Step();
    }
    /// Holds the keys for one real second.
    Vector3 Hold(std::initializer_list<KeyCode> keys)
    {
        const Vector3 start = fly->Node().Position();
        for (KeyCode key : keys)
            E().GetInput().PressKey(key);
        E().StepSeconds(1.0);
        for (KeyCode key : keys)
            E().GetInput().ReleaseKey(key);
        // A frame with the keys up ends the hold before the end position is read.
        E().Step();
        return fly->Node().Position() - start;
    }

    PhotoFlyCamera* fly = nullptr;
};

TEST_F(PhotoFlyCameraTest, KeysFlyAlongTheViewAtTheirSpeeds)
{
    const struct
    {
        std::initializer_list<KeyCode> keys;
        Vector3 direction;
        float metres;
    } cases[] = {
        {{KeyCode::W}, {0, 0, 1}, 20.0f},
        {{KeyCode::D}, {1, 0, 0}, 20.0f},
        {{KeyCode::E}, {0, 1, 0}, 20.0f},
        {{KeyCode::W, KeyCode::LeftShift}, {0, 0, 1}, 80.0f},
        {{KeyCode::A, KeyCode::LeftControl}, {-1, 0, 0}, 5.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.metres);
        const Vector3 moved = Hold(c.keys);
        // One frame's step either side of a second of holding.
        EXPECT_NEAR(Vector3::Dot(moved, c.direction), c.metres, c.metres * 0.05f);
    }
}

TEST_F(PhotoFlyCameraTest, NeverGoesBelowTheGroundAndFliesWhilePaused)
{
    E().SetTimeScale(0.0f);
    Hold({KeyCode::Q, KeyCode::LeftShift}); // 80 m down would go 60 m under the ground
    EXPECT_NEAR(fly->Node().Position().y, fly->m_groundClearance, 1e-3f);
    // The time scale is still 0 here, so moving forward proves that flight does not depend on game
    // time.
    EXPECT_GT(Hold({KeyCode::W}).z, 10.0f);
}

TEST_F(PhotoFlyCameraTest, TheRollTurnsTheViewAndLookingKeepsIt)
{
    fly->SetRoll(30.0f);
    // The pointer is placed before the button goes down, so the drag covers 50 px and not the jump
    // to x = 100.
    E().GetInput().SetMousePosition({100.0f, 100.0f});
    E().GetInput().PressMouseButton(MouseButton::Right);
    E().Step();
    E().GetInput().SetMousePosition({150.0f, 100.0f}); // 50 px right: 10 degrees of heading
    E().Step();
    E().GetInput().ReleaseMouseButton(MouseButton::Right);
    E().Step();
    EXPECT_FLOAT_EQ(fly->Roll(), 30.0f);
    const Vector3 forward = fly->Node().Forward();
    EXPECT_NEAR(std::atan2(forward.x, forward.z) * 57.29578f, 10.0f, 0.01f);
}

} // namespace
