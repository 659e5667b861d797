#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/math/Color.h"
#include "platform/ui/PointerHandler.h"

namespace engine::ui
{

class Graphic;

/// Tints a selectable widget shows in each state.
struct ColorBlock
{
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color selected{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

/// The state a selectable widget shows.
enum class SelectionState
{
    Normal,      ///< operable, the pointer elsewhere
    Highlighted, ///< the pointer is over it
    Pressed,     ///< a press on it is being held
    Selected,    ///< the last widget the player pressed
    Disabled,    ///< not interactable
};

/// Base of the widgets a player can operate: an interactable flag, state colours and the pointer
/// handling they share. The state's colour tints the target graphic (the graphic on the widget's
/// own object unless another is set). Subclasses that override the enable, disable or pointer
/// handlers call this class's version first.
class Selectable : public Component, public PointerHandler
{
public:
    /// Whether the player may operate the widget.
    bool Interactable() const { return m_interactable; }
    /// A widget that is not interactable ignores pointers and scripts and shows the disabled tint.
    void SetInteractable(bool on);
    /// The tints of the states; setting them retints the target graphic at once.
    const ColorBlock& Colors() const { return m_colors; }
    void SetColors(const ColorBlock& colors);
    /// Active in the scene, enabled and interactable: a player can operate it now.
    bool IsOperable() const { return IsActiveAndEnabled() && m_interactable; }

    /// The graphic the state tint goes to: the one set, else the first graphic on this object.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    /// The state shown now.
    SelectionState State() const;
    /// The tint of the state shown now.
    Color StateColor() const;
    /// The widget the player pressed last, or null when it is gone, disabled or none was pressed.
    static Selectable* CurrentSelection(Engine& engine);

    bool AcceptsPointer() const override { return IsOperable(); }
    bool ReceivesPress() const override { return true; }
    void OnPointerEnter(const PointerData& data) override;
    void OnPointerExit(const PointerData& data) override;
    void OnPointerDown(const PointerData& data) override;
    void OnPointerUp(const PointerData& data) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    /// Writes the state's colour into the target graphic's tint.
    void RefreshTint();

private:
    bool m_interactable = true;
    bool m_hovered = false;
    bool m_pressed = false;
    ColorBlock m_colors;
    Ref<Graphic> m_targetGraphic;
};

} // namespace engine::ui
