#pragma once

#include <cstdint>

namespace Veldra
{

/// The kind of player controller a scene uses; each has its own help text.
enum class EnvironmentControllerType : std::int32_t
{
    FirstPerson = 0,
    FlyingCamera = 1,
    ThirdPerson = 2,
    Car = 3,
    XRController = 4,
    Custom = 5,
    None = 6,
};

} // namespace Veldra
