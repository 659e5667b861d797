#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"

namespace content
{

/// Free roam's way into photo mode from the game's pause menu: a "Photo Mode" button beside the
/// menu's column that runs the game again, closes the pause menu and opens photo mode. The menu
/// outlives the scene; the button goes with the scene that added it.
class PauseMenuPhotoModeButton : public engine::Component
{
public:
    static constexpr const char* kLabel = "Photo Mode";

    /// The button's handler.
    void OnPhotoModePressed();

protected:
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    engine::Ref<engine::SceneObject> m_button;
};

} // namespace content
