#pragma once

#include "platform/ui/Graphic.h"

#include <string>

namespace engine::ui
{

/// How a text sits in its rectangle.
enum class TextAlignment
{
    Left,
    Center,
    Right,
};

/// A text label on a canvas.
class Text : public Graphic
{
public:
    /// The text shown, UTF-8; line breaks start new lines.
    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    /// Font size in canvas pixels.
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }
    /// How each line sits between the rectangle's left and right edges (vertically centred).
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment a) { m_alignment = a; }

private:
    std::string m_text;
    int m_fontSize = 24;
    TextAlignment m_alignment = TextAlignment::Center;
};

} // namespace engine::ui
