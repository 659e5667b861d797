/*
 * Derives one control's highlight colour from another's current colour on each Sync call.
 */
#include "photomode/ColorPreviewSync.h"

namespace Veldra
{

void ColorPreviewSync::Sync()
{
    if (!m_canSync || !m_copyColorFrom || !m_copyColorTo)
        return;
    constexpr float kBrighten = 2.5f;
    const engine::Color c = m_copyColorFrom->GetColor();
    engine::ui::ColorBlock colors = m_copyColorTo->Colors();
    // Scaling black would leave it black, so it gets mid grey; otherwise 0.2 becomes 0.5, alpha
    // included.
    colors.highlighted = c == engine::Color::Black() ? engine::Color{0.5f, 0.5f, 0.5f, 1.0f}
                                                     : engine::Color{c.r * kBrighten, c.g * kBrighten,
                                                                     c.b * kBrighten, c.a * kBrighten};
    m_copyColorTo->SetColors(colors);
}

} // namespace Veldra
