#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/math/Color.h"

namespace engine::ui
{

/// Tints a selectable widget shows in each state.
struct ColorBlock
{
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

/// Base of the widgets a player can operate: an interactable flag and state colours.
class Selectable : public Component
{
public:
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool on) { m_interactable = on; }
    const ColorBlock& Colors() const { return m_colors; }
    void SetColors(const ColorBlock& colors) { m_colors = colors; }
    /// Active in the scene, enabled and interactable: a player can operate it now.
    bool IsOperable() const { return IsActiveAndEnabled() && m_interactable; }

private:
    bool m_interactable = true;
    ColorBlock m_colors;
};

} // namespace engine::ui
