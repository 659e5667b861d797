#pragma once

#include "platform/engine/Template.h"

#include <memory>

namespace content
{

/// The game's photo mode: the controller's template (seven tabs with their panels, the system
/// information, the frame rate, the close button, the centre mark and the thirds grid) and the
/// template of the free-flying camera it looks through.
class PhotoModeScreen
{
public:
    PhotoModeScreen() = delete;

    /// Object names, for scenarios and tests.
    static constexpr const char* kRoot = "Photo Mode";
    static constexpr const char* kCamera = "Photo Mode Camera";

    static std::shared_ptr<const engine::Template> Template();
    static std::shared_ptr<const engine::Template> CameraTemplate();
};

} // namespace content
