#pragma once

#include "platform/engine/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/TooltipTheme.h"

namespace Veldra
{

/// The tooltip box's colours and the widgets they go on.
struct TooplipThemeSetup
{
    TooltipTheme m_theme = TooltipTheme::Dark;
    engine::Ref<engine::ui::Image> m_background;
    engine::Ref<engine::ui::Text> m_header;
    engine::Ref<engine::ui::Text> m_content;

    /// Background of the dark theme.
    static constexpr engine::Color kDarkBackground{0.1981132f, 0.1981132f, 0.1981132f, 1.0f};

    /// Colours the box by the theme; does nothing unless the background and both texts are set.
    void Apply() const
    {
        engine::ui::Image* background = m_background.Get();
        engine::ui::Text* header = m_header.Get();
        engine::ui::Text* content = m_content.Get();
        if (!background || !header || !content)
            return;
        const bool dark = m_theme == TooltipTheme::Dark;
        background->SetColor(dark ? kDarkBackground : engine::Color::White());
        const engine::Color text = dark ? engine::Color::White() : engine::Color::Black();
        header->SetColor(text);
        content->SetColor(text);
    }
};

} // namespace Veldra
