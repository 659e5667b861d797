#pragma once

#include "platform/engine/Component.h"

namespace engine::ui
{

/// Overrides the sizes a layout group reads from its object. A size below 0 is not set and leaves
/// the object's own value (see LayoutSolver). Sizes are canvas units; flexible sizes are relative
/// weights for sharing out spare room.
class LayoutElement : public Component
{
public:
    /// Layout groups pass over an object that ignores layout; it keeps its own placement.
    bool IgnoreLayout() const { return m_ignoreLayout; }
    void SetIgnoreLayout(bool on) { m_ignoreLayout = on; }
    /// Sizes per axis; see the class comment.
    float MinWidth() const { return m_minWidth; }
    void SetMinWidth(float v) { m_minWidth = v; }
    float MinHeight() const { return m_minHeight; }
    void SetMinHeight(float v) { m_minHeight = v; }
    float PreferredWidth() const { return m_preferredWidth; }
    void SetPreferredWidth(float v) { m_preferredWidth = v; }
    float PreferredHeight() const { return m_preferredHeight; }
    void SetPreferredHeight(float v) { m_preferredHeight = v; }
    float FlexibleWidth() const { return m_flexibleWidth; }
    void SetFlexibleWidth(float v) { m_flexibleWidth = v; }
    float FlexibleHeight() const { return m_flexibleHeight; }
    void SetFlexibleHeight(float v) { m_flexibleHeight = v; }

    /// The minimum, preferred and flexible size along an axis (0 width, 1 height); -1 when not set.
    float Min(int axis) const { return axis == 0 ? m_minWidth : m_minHeight; }
    float Preferred(int axis) const { return axis == 0 ? m_preferredWidth : m_preferredHeight; }
    float Flexible(int axis) const { return axis == 0 ? m_flexibleWidth : m_flexibleHeight; }

private:
    bool m_ignoreLayout = false;
    float m_minWidth = -1.0f;
    float m_minHeight = -1.0f;
    float m_preferredWidth = -1.0f;
    float m_preferredHeight = -1.0f;
    float m_flexibleWidth = -1.0f;
    float m_flexibleHeight = -1.0f;
};

} // namespace engine::ui
