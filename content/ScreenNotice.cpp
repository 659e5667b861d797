/*
 * Shows short notices through one canvas object with a label under it. Show finds or builds that
 * object, Display writes the text and restarts the countdown, and HideLater blanks the label when
 * the time is up. The object itself stays, ready for the next notice.
 */
#include "content/ScreenNotice.h"

#include "content/Widgets.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

namespace content
{
namespace
{
// Above the menus and the loading screen, below a full-screen advertisement.
constexpr int kSortOrder = 1500;
constexpr const char* kLabelName = "Text";
} // namespace

void ScreenNotice::Show(engine::Engine& engine, const std::string& text)
{
    ScreenNotice* notice = engine.FindComponent<ScreenNotice>();
    if (!notice)
    {
        engine::SceneObject* root = Widgets::Canvas(engine, kObjectName, nullptr, kSortOrder);
        Widgets::Label(engine, kLabelName, "", root, {0.0f, -300.0f}, 30)->SetRaycastTarget(false);
        engine.KeepAcrossLoads(root);
        // The component sits on the canvas root because Display and HideLater look for the label
        // among their own object's children.
        notice = root->AddComponent<ScreenNotice>();
    }
    notice->Display(text);
}

void ScreenNotice::ReportFailedLinks(engine::Engine& engine)
{
    engine.App().SetFailedLinkHandler([&engine](const std::string&) { Show(engine, kLinkFailed); });
}

void ScreenNotice::Display(const std::string& text)
{
    if (engine::SceneObject* label = Object().FindChild(kLabelName))
        if (auto* shown = label->GetComponent<engine::ui::Text>())
            shown->SetText(text);
    // An earlier countdown would blank the new text too soon: a notice shown 2 seconds after
    // another would vanish after 1.
    StopAllRoutines();
    StartRoutine(HideLater());
}

engine::Routine ScreenNotice::HideLater()
{
    co_await engine::WaitRealSeconds(kSeconds);
    if (engine::SceneObject* label = Object().FindChild(kLabelName))
        if (auto* shown = label->GetComponent<engine::ui::Text>())
            shown->SetText("");
}

} // namespace content
