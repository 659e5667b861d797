#pragma once

#include "platform/ui/Graphic.h"

#include <string>

namespace engine::ui
{

/// A picture or a plain coloured rectangle on a canvas.
class Image : public Graphic
{
public:
    /// Name of the picture drawn; empty draws a plain rectangle in the colour.
    const std::string& Sprite() const { return m_sprite; }
    void SetSprite(std::string sprite) { m_sprite = std::move(sprite); }
    /// Fraction shown of a filled image (gauges), 0..1.
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float f) { m_fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }

private:
    std::string m_sprite;
    float m_fillAmount = 1.0f;
};

} // namespace engine::ui
