#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

#include <string>

namespace Veldra
{

/// The tooltip box: a header and a content text. A layout element limits the box's width for
/// long texts, so short tooltips size to their text and long ones wrap.
class Tooltip : public engine::Component
{
public:
    engine::Ref<engine::ui::Text> m_headerText;
    engine::Ref<engine::ui::Text> m_contentText;
    /// Switched on only for texts longer than the wrap limit; may be empty.
    engine::Ref<engine::ui::LayoutElement> m_layoutElement;
    /// Characters of header or content beyond which the text wraps.
    int m_contentWrapLimit = 80;
    /// The box's own rectangle, taken at creation.
    engine::Ref<engine::SceneObject> m_tooltipRect;

    /// Fills the box; an empty header hides the header widget.
    void SetTooltipText(const std::string& content, const std::string& header);

protected:
    void OnCreated() override;
};

} // namespace Veldra
