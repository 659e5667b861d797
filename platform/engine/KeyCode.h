#pragma once

namespace engine
{

/// Key codes as the game names them: printable keys are their lower-case character codes.
enum class KeyCode : int
{
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U, // 117
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11, // 292
    F12, // 293
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
};

/// Mouse buttons.
enum class MouseButton : int
{
    Left = 0,
    Right = 1,
    Middle = 2,
};

} // namespace engine
