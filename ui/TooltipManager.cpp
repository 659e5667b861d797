/*
 * Drives the one tooltip box on screen and looks up named texts in a profile. The static show and
 * hide calls go through the live manager to its box, while the frame update colours the box, moves
 * it to the mouse and hides it on input. The profile methods work on the manager they are called
 * on and do not touch the box.
 */
#include "ui/TooltipManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "ui/Tooltip.h"

#include <algorithm>

namespace Veldra
{
namespace
{
// Null when there is no live manager or it has no box, which lets callers skip their work with a
// single test.
Tooltip* LiveBox()
{
    TooltipManager* manager = TooltipManager::Instance();
    return manager ? manager->m_tooltip.Get() : nullptr;
}
} // namespace

void TooltipManager::ShowTooltip(const std::string& content, const std::string& header)
{
    if (Tooltip* box = LiveBox())
    {
        // The text is set before the box is activated, so it does not appear with the previous
        // content.
        box->SetTooltipText(content, header);
        box->Object().SetActive(true);
    }
}

void TooltipManager::HideTooltip()
{
    if (Tooltip* box = LiveBox())
        box->Object().SetActive(false);
}

// On a 1920 x 1080 screen with the default factors, a mouse at (480, 270) gives the pivot (0.25,
// 0.5). At y = 1080 the vertical pivot is 2, which lies outside the box.
engine::Vector2 TooltipManager::PivotFor(engine::Vector2 mouse, engine::Vector2 screen) const
{
    const float factor = mouse.y <= screen.y * 0.5f ? m_tooltipYOffsetBottomHalf : m_tooltipYOffsetTopHalf;
    return {mouse.x / screen.x, mouse.y / screen.y * factor};
}

void TooltipManager::OnFrame()
{
    // Runs ahead of the box check, as the theme has its own widget references.
    m_themeSettings.Apply();
    const engine::Input& input = GetEngine().GetInput();
    Tooltip* box = m_tooltip.Get();
    if (!box)
        return;
    engine::SceneObject& boxObject = box->Object();
    const engine::Vector2 mouse = input.MousePosition();
    // The pivot must be set before the move, because the move places that pivot at the mouse.
    if (engine::RectLayout* rect = boxObject.Node().Rect())
        rect->pivot = PivotFor(mouse, engine::ui::Screen::Size(GetEngine()));
    engine::ui::Canvas::MovePivotToScreenPoint(boxObject, mouse);
    if (input.GetMouseButton(engine::MouseButton::Left) || input.GetMouseButton(engine::MouseButton::Right) ||
        input.AnyKeyDown())
        boxObject.SetActive(false);
}

std::optional<TooltipProfileData> TooltipManager::GetTooltip(const std::string& tooltipID) const
{
    if (!m_tooltipProfile)
    {
        engine::Log::Warning(kNoProfile);
        return std::nullopt;
    }
    const auto& list = m_tooltipProfile->m_tooltips;
    if (list.empty())
    {
        engine::Log::Warning("No tooltips have been created");
        return std::nullopt;
    }
    // The match is by substring and list order: "car" finds "car_door" if that stands before
    // "car", and an empty id matches the first entry. The caller gets a copy, so changing it
    // leaves the profile as it is.
    for (const TooltipProfileData& entry : list)
        if (entry.m_tooltipID.find(tooltipID) != std::string::npos)
            return entry;
    engine::Log::Warning("Tooltip '" + tooltipID +
                         "' ID was not found please make sure you include it in the tooltips from the "
                         "Tooltip Manager");
    return std::nullopt;
}

void TooltipManager::AddTooltip(const TooltipProfileData& tooltipProfile)
{
    if (!m_tooltipProfile)
    {
        engine::Log::Warning(kNoProfile);
        return;
    }
    if (tooltipProfile.m_tooltipID.empty() && tooltipProfile.m_header.empty() &&
        tooltipProfile.m_text.empty())
        return;
    // Ids are not checked for duplicates; lookups and removals take the earliest match.
    m_tooltipProfile->m_tooltips.push_back(tooltipProfile);
}

void TooltipManager::AddTooltip(const std::string& ID, const std::string& header, const std::string& text)
{
    AddTooltip(TooltipProfileData{ID, header, text});
}

bool TooltipManager::RemoveTooltip(const std::string& tooltipID)
{
    if (!m_tooltipProfile)
    {
        engine::Log::Warning(kNoProfile);
        return false;
    }
    auto& list = m_tooltipProfile->m_tooltips;
    // Uses the same substring rule as GetTooltip, so a partial id can remove a longer-named entry.
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const TooltipProfileData& entry)
                                    { return entry.m_tooltipID.find(tooltipID) != std::string::npos; });
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

} // namespace Veldra
