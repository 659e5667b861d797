#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Veldra
{

/// Tints a button's highlight from an image: grey for a black image, else the image's colour
/// brightened 2.5 times, so a colour swatch lights up in its own colour under the pointer.
class ColorPreviewSync : public engine::Component
{
public:
    engine::Ref<engine::ui::Image> m_copyColorFrom;
    engine::Ref<engine::ui::Button> m_copyColorTo;
    bool m_canSync = false;
    /// Kept for the templates that set it; the highlight uses 2.5.
    float m_highlightedColorMultiplier = 1.5f;

    void Sync();

protected:
    void OnFrame() override { Sync(); }
};

} // namespace Veldra
