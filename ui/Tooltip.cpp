/*
 * Fills the tooltip box's two texts and decides whether its width limit applies; TooltipManager
 * does the showing and placing.
 */
#include "ui/Tooltip.h"

#include "platform/engine/SceneObject.h"
#include "ui/TooltipManager.h"

namespace Veldra
{

void Tooltip::OnCreated()
{
    TooltipManager::HideTooltip();
    m_tooltipRect = &Object();
}

void Tooltip::SetTooltipText(const std::string& content, const std::string& header)
{
    if (engine::ui::Text* headerText = m_headerText.Get())
    {
        headerText->SetText(header);
        headerText->Object().SetActive(!header.empty());
    }
    if (engine::ui::Text* contentText = m_contentText.Get())
        contentText->SetText(content);
    if (engine::ui::LayoutElement* layout = m_layoutElement.Get())
    {
        // A negative limit becomes 0, since casting it directly would give a huge unsigned value.
        // Exactly 80 bytes at the default limit leaves the layout element off; 81 turns it on.
        const auto limit = static_cast<std::size_t>(m_contentWrapLimit < 0 ? 0 : m_contentWrapLimit);
        layout->SetEnabled(header.size() > limit || content.size() > limit);
    }
}

} // namespace Veldra
