#pragma once

#include "platform/engine/Component.h"
#include "platform/postfx/PostProcessProfile.h"

#include <memory>

namespace engine
{

/// Puts a profile of image effects over the view while its object is active: everywhere when
/// global, else inside its colliders. Among volumes that apply, the higher priority wins.
class PostProcessVolume : public Component
{
public:
    bool isGlobal = false;
    float priority = 0.0f;
    /// Shared between volumes; changing it changes every volume that uses it.
    std::shared_ptr<PostProcessProfile> sharedProfile;
};

} // namespace engine
