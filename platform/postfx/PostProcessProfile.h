#pragma once

#include <string>

namespace engine
{

/// A named set of image effects a post-processing volume applies.
struct PostProcessProfile
{
    std::string name;
    /// Radius of the background blur, pixels; 0 off.
    float blurRadius = 0.0f;
};

} // namespace engine
