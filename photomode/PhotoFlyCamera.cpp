/*
 * Moves and turns the camera node from mouse and keyboard each frame, then lifts it clear of the
 * terrain. Heading, pitch and roll are kept as separate angles, and the node's rotation is rebuilt
 * from them on each turn. Code that rotates the node directly must therefore call SyncFromNode, or
 * the next turn discards its rotation.
 */
#include "photomode/PhotoFlyCamera.h"

#include "photomode/RotationAngles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/physics/Terrain.h"

#include <algorithm>

namespace Veldra
{

void PhotoFlyCamera::SyncFromNode()
{
    const engine::Vector3 angles = RotationAngles(Node().Rotation());
    // The angle has to be signed before the clamp: 350 would end up at 89 instead of -10. Staying
    // within 89 degrees keeps the view from tipping over the vertical.
    m_pitch = std::clamp(SignedAngle(angles.x), -89.0f, 89.0f);
    m_yaw = angles.y;
    m_roll = SignedAngle(angles.z);
}

void PhotoFlyCamera::SetRoll(float degrees)
{
    m_roll = degrees;
    ApplyRotation();
}

void PhotoFlyCamera::OnFrame()
{
    if (enableInputCapture)
    {
        Look();
        Fly(GetEngine().Time().realDeltaTime);
    }
    // Runs after Fly so a move into the ground is corrected in the same frame, and also while
    // input capture is off.
    KeepAboveGround();
}

void PhotoFlyCamera::Look()
{
    const engine::Input& input = GetEngine().GetInput();
    const engine::Vector2 mouse = input.MousePosition();
    const bool held = input.GetMouseButton(engine::MouseButton::Right);
    // The first frame of a drag only records the pointer, so the view does not jump by the
    // distance moved since the last one. At 0.2 degrees per pixel, 50 pixels to the right add 10
    // degrees of yaw.
    if (held && m_looking)
    {
        // Screen y grows upwards: moving the mouse up looks up.
        m_yaw += (mouse.x - m_lastMouseX) * m_lookSensitivity;
        m_pitch = std::clamp(m_pitch - (mouse.y - m_lastMouseY) * m_lookSensitivity, -89.0f, 89.0f);
        ApplyRotation();
    }
    m_looking = held;
    m_lastMouseX = mouse.x;
    m_lastMouseY = mouse.y;
}

void PhotoFlyCamera::Fly(float seconds)
{
    const engine::Input& input = GetEngine().GetInput();
    auto axis = [&input](engine::KeyCode plus, engine::KeyCode plusAlt, engine::KeyCode minus,
                         engine::KeyCode minusAlt)
    {
        // Opposite keys cancel to 0, and holding both keys of one direction still counts as 1.
        return (input.GetKey(plus) || input.GetKey(plusAlt) ? 1.0f : 0.0f) -
               (input.GetKey(minus) || input.GetKey(minusAlt) ? 1.0f : 0.0f);
    };
    using engine::KeyCode;
    const float forward = axis(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
    const float right = axis(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
    const float up = axis(KeyCode::E, KeyCode::E, KeyCode::Q, KeyCode::Q);
    if (forward == 0.0f && right == 0.0f && up == 0.0f)
        return;
    float speed = m_speed;
    // Shift wins when Control is held too. With the defaults the speed is 80 with Shift and 5 with
    // Control.
    if (input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift))
        speed *= m_fastMultiplier;
    else if (input.GetKey(KeyCode::LeftControl) || input.GetKey(KeyCode::RightControl))
        speed *= m_slowMultiplier;
    engine::SceneNode& node = Node();
    const engine::Vector3 move = node.Forward() * forward + node.Right() * right + engine::Vector3::Up() * up;
    node.SetPosition(node.Position() + move * (speed * seconds));
}

void PhotoFlyCamera::KeepAboveGround()
{
    engine::SceneNode& node = Node();
    engine::Vector3 position = node.Position();
    for (const engine::Terrain* terrain : GetEngine().Live<engine::Terrain>())
    {
        if (!terrain->Object().ActiveInHierarchy() || !terrain->Contains(position.x, position.z))
            continue;
        // Where terrains overlap, the highest one decides, because each pass can only raise y.
        // Ground at 10 with a clearance of 1.5 gives at least 11.5.
        position.y = std::max(position.y, terrain->SampleHeight(position) + m_groundClearance);
    }
    if (position.y != node.Position().y)
        node.SetPosition(position);
}

void PhotoFlyCamera::ApplyRotation()
{
    Node().SetRotation(engine::Quaternion::Euler(m_pitch, m_yaw, m_roll));
}

} // namespace Veldra
