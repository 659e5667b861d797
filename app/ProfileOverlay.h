#pragma once

#include "platform/engine/SceneObject.h"

namespace engine
{
class Engine;
class FrameProfile;
namespace ui
{
class Text;
}
} // namespace engine

namespace app
{

/// The per-pass timing overlay of the window: a text in the top left corner, above every menu,
/// listing the renderer's passes of the last frame. Shown and hidden by Toggle() (F3); while shown
/// the renderer measures its passes, hidden it measures nothing.
class ProfileOverlay
{
public:
    ProfileOverlay(engine::Engine& game, engine::FrameProfile& profile);
    bool Shown() const { return m_shown; }
    void Toggle();
    /// Writes the last frame's figures into the text; call once a frame.
    void Update();

private:
    void Build();

    engine::Engine& m_game;
    engine::FrameProfile& m_profile;
    engine::Ref<engine::SceneObject> m_root;
    engine::Ref<engine::ui::Text> m_text;
    bool m_shown = false;
};

} // namespace app
