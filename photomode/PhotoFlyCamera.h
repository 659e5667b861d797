#pragma once

#include "ui/FreeCamera.h"

namespace Veldra
{

/// Photo mode's free-flying camera. W A S D (or the arrows) fly along the view, E and Q up and
/// down; Shift flies faster, Control slower; dragging with the right mouse button looks around.
/// It counts real time, so it flies while the game is paused, and never goes below the ground.
class PhotoFlyCamera : public FreeCamera
{
public:
    /// Flying speed, metres per real second.
    float m_speed = 20.0f;
    float m_fastMultiplier = 4.0f;
    float m_slowMultiplier = 0.25f;
    /// Degrees turned per pixel the mouse moves.
    float m_lookSensitivity = 0.2f;
    /// Smallest height above the ground, metres.
    float m_groundClearance = 1.5f;

    /// Takes heading, pitch and roll from the object's rotation.
    void SyncFromNode();
    float Roll() const { return m_roll; }
    /// Turns the view about its axis, degrees.
    void SetRoll(float degrees);

protected:
    void OnFirstActive() override { SyncFromNode(); }
    void OnFrame() override;

private:
    void Look();
    void Fly(float seconds);
    void KeepAboveGround();
    void ApplyRotation();

    float m_yaw = 0.0f;
    float m_pitch = 0.0f;
    float m_roll = 0.0f;
    bool m_looking = false;
    float m_lastMouseX = 0.0f;
    float m_lastMouseY = 0.0f;
};

} // namespace Veldra
