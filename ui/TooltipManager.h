#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/math/Vector2.h"
#include "ui/InteractionMode.h"
#include "ui/TooltipProfile.h"
#include "ui/TooltipProfileData.h"
#include "ui/TooplipThemeSetup.h"

#include <memory>
#include <optional>
#include <string>

namespace Veldra
{

class Tooltip;

/// Owns the tooltip box and the profile of named tooltip texts. Every frame the box follows the
/// mouse (its pivot flips below the pointer in the upper half of the screen), and any click or
/// key hides it. The last manager created is the live one.
class TooltipManager : public engine::Component
{
public:
    /// The live manager, or null.
    static TooltipManager* Instance() { return m_instance.Get(); }
    /// Makes this manager the live one.
    void SetInstance() { m_instance = this; }

    /// Fills the live manager's box and shows it; nothing without a manager or box.
    static void ShowTooltip(const std::string& content, const std::string& header);
    /// Hides the live manager's box; nothing without a manager or box.
    static void HideTooltip();

    /// The first entry whose id contains `tooltipID`, or nothing (with a warning).
    std::optional<TooltipProfileData> GetTooltip(const std::string& tooltipID) const;
    /// Appends an entry; an entry with no id, header or text is ignored.
    void AddTooltip(const TooltipProfileData& tooltipProfile);
    void AddTooltip(const std::string& ID, const std::string& header, const std::string& text);
    /// Removes the first entry whose id contains `tooltipID`; true when one was removed.
    bool RemoveTooltip(const std::string& tooltipID);

    std::shared_ptr<TooltipProfile> m_tooltipProfile;
    InteractionMode m_interactionMode = InteractionMode::Both;
    engine::Ref<Tooltip> m_tooltip;
    /// Vertical pivot factor while the mouse is in the lower half of the screen (at half included).
    float m_tooltipYOffsetBottomHalf = 2.0f;
    /// Vertical pivot factor while the mouse is in the upper half.
    float m_tooltipYOffsetTopHalf = 2.0f;
    /// Seconds of real time the pointer rests on a trigger before its tooltip shows; real time, so
    /// tooltips also show while the game is paused.
    float m_tooltipDelay = 2.0f;
    TooplipThemeSetup m_themeSettings;

    /// The box's pivot for a mouse at `mouse` on a screen of `screen` pixels.
    engine::Vector2 PivotFor(engine::Vector2 mouse, engine::Vector2 screen) const;

protected:
    void OnCreated() override { SetInstance(); }
    void OnFrame() override;

private:
    static constexpr const char* kNoProfile = "Tooltip profile is null on the tooltip manager";
    inline static engine::Ref<TooltipManager> m_instance;
};

} // namespace Veldra
