#pragma once

#include "platform/engine/math/Vector2.h"

#include <string>

namespace Veldra
{

/// A banner picture of photo mode, found by name.
struct PhotoModeImages
{
    std::string m_name;
    /// Sprite name in the sprite library.
    std::string m_image;
    /// Preferred width and height of the banner, canvas units.
    engine::Vector2 m_imageWidthAndHeight{350.0f, 125.0f};
};

} // namespace Veldra
