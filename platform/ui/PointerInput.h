#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/ScenePointer.h"

#include <map>
#include <memory>

namespace engine::ui
{

/// Feeds the engine's input of each frame (mouse position and buttons, touches) to a pointer
/// router, so the window (or a script filling the input) operates the canvases' widgets. Where no
/// control lies under the mouse, scene objects with colliders learn that the mouse is over them
/// (ScenePointerHandler). One in
/// the scenes that show canvases is enough; several would deliver every event more than once.
class PointerInput : public Component
{
public:
    /// The router this component feeds; scripts may also call it directly.
    PointerRouter& Router();

protected:
    void OnFrame() override;

private:
    std::unique_ptr<PointerRouter> m_router;
    ScenePointer m_scenePointer;
    bool m_seenMouse = false;
    std::map<int, Vector2> m_touches; ///< fingers down at the end of the last frame
};

} // namespace engine::ui
