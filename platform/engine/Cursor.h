#pragma once

namespace engine
{

/// How the mouse pointer is held.
enum class CursorLockMode
{
    None,     ///< moves freely, also out of the window
    Locked,   ///< held in the window's centre; only its movement is reported
    Confined, ///< kept inside the window
};

/// What the game asks of the mouse pointer; the window applies it every frame (headless it is
/// only kept, so tests can read it).
struct CursorState
{
    CursorLockMode lockState = CursorLockMode::None;
    bool visible = true;
};

} // namespace engine
