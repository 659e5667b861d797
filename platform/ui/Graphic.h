#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/math/Color.h"

namespace engine::ui
{

/// Something drawn on a canvas: a colour, and a render alpha that multiplies the colour's alpha
/// when drawn. Fades change the render alpha, never the stored colour.
class Graphic : public Component
{
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    /// Multiplier over the colour's alpha, 0..1.
    float RenderAlpha() const { return m_renderAlpha; }
    /// Sets the render alpha at once and ends any fade under way.
    void SetRenderAlpha(float alpha);
    /// The alpha the graphic is drawn with: colour alpha times render alpha.
    float DrawnAlpha() const { return m_color.a * m_renderAlpha; }
    /// Fades the render alpha from its current value to `target` over `duration` seconds, counted in
    /// real time when `ignoreTimeScale` (the fade runs while the game is frozen), else in game time.
    void CrossFadeAlpha(float target, float duration, bool ignoreTimeScale);
    bool IsFading() const { return m_fading; }
    /// Receives pointer clicks when drawn.
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }

protected:
    void OnFrame() override;

private:
    Color m_color = Color::White();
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
