#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/math/Color.h"

namespace engine::ui
{

/// Something drawn on a canvas: a colour, a tint that the widget owning the graphic sets for its
/// state (normal, highlighted, pressed, ...), and a render alpha that multiplies the colour's alpha
/// when drawn. Fades change the render alpha, never the stored colour. A graphic is drawn while
/// it is active and enabled.
class Graphic : public Component
{
public:
    /// The graphic's own colour, as set by scenes and game code.
    Color GetColor() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    /// Multiplies the colour channel by channel when drawn; white (no change) unless a widget tints it.
    Color Tint() const { return m_tint; }
    void SetTint(Color tint) { m_tint = tint; }
    /// The colour the graphic is drawn with: colour times tint, with DrawnAlpha as its alpha.
    Color DrawnColor() const
    {
        return {m_color.r * m_tint.r, m_color.g * m_tint.g, m_color.b * m_tint.b, DrawnAlpha()};
    }
    /// Multiplier over the colour's alpha, 0..1.
    float RenderAlpha() const { return m_renderAlpha; }
    /// Sets the render alpha at once and ends any fade under way.
    void SetRenderAlpha(float alpha);
    /// The alpha the graphic is drawn with: colour alpha times tint alpha times render alpha.
    float DrawnAlpha() const { return m_color.a * m_tint.a * m_renderAlpha; }
    /// Fades the render alpha from its current value to `target` over `duration` seconds, counted in
    /// real time when `ignoreTimeScale` (the fade runs while the game is frozen), else in game time.
    void CrossFadeAlpha(float target, float duration, bool ignoreTimeScale);
    /// Whether a cross-fade is under way.
    bool IsFading() const { return m_fading; }
    /// Whether the fade under way counts real time.
    bool FadeIgnoresTimeScale() const { return m_fadeRealTime; }
    /// Whether pointers hit this graphic (and so the widgets on its object and above it) where it is
    /// drawn; a hit graphic hides whatever lies below it from the pointer.
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }

protected:
    void OnFrame() override;

private:
    Color m_color = Color::White();
    Color m_tint = Color::White();
    float m_renderAlpha = 1.0f;
    bool m_raycastTarget = true;
    bool m_fading = false;
    bool m_fadeRealTime = true;
    float m_fadeFrom = 1.0f;
    float m_fadeTo = 1.0f;
    float m_fadeDuration = 0.0f;
    float m_fadeElapsed = 0.0f;
};

} // namespace engine::ui
