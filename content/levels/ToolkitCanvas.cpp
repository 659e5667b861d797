/*
 * Assembles the free-roam overlay from canvases, panels, labels and buttons, and wires its
 * components together by setting their fields. Build makes the canvas inactive, adds the help
 * panel, the window whose Help button toggles that panel, and the screenshot notice, then sets up
 * the configuration and switches the canvas on last. The help panel therefore has to be made
 * before the window, and the named objects before the list of those that full-screen menus cover.
 * Tooltips live on a separate canvas, made from a template handed to the configuration.
 */
#include "content/levels/ToolkitCanvas.h"

#include "content/Widgets.h"
#include "content/levels/HiddenUnderMenus.h"
#include "content/photomode/PauseMenuPhotoModeButton.h"
#include "content/photomode/PhotoModeScreen.h"
#include "environment/VeldraConstants.h"
#include "photomode/AutoAssignTakePhotoEvent.h"
#include "photomode/ScreenShotter.h"
#include "photomode/ScreenshotSavedManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "ui/DraggableUIWindow.h"
#include "ui/Tooltip.h"
#include "ui/TooltipManager.h"
#include "ui/TooltipTrigger.h"
#include "ui/UIConfiguration.h"

#include <memory>
#include <string>

namespace content
{
namespace
{
using engine::Vector2;

constexpr engine::Color kPanelColor{0.08f, 0.09f, 0.11f, 0.85f};
// The window's size also sets where it starts and how wide its two labels are, so a change here
// moves all of them together.
constexpr Vector2 kWindowSize{360.0f, 200.0f};
constexpr Vector2 kWindowButtonSize{150.0f, 48.0f};
constexpr float kScreenHeight = 720.0f; // the reference screen the canvases are laid out for

// Both anchors are the same point, so the panel does not stretch with its parent: size is its real
// extent and position the offset from that point. Callers that want the pointer to pass through
// turn off the image's raycast target.
engine::SceneObject* Panel(engine::Engine& engine, const char* name, engine::SceneObject* parent,
                           Vector2 anchor, Vector2 position, Vector2 size)
{
    engine::SceneObject* panel = engine.CreateObject(name, parent);
    engine::RectLayout& rect = panel->Node().MakeRect();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    panel->AddComponent<engine::ui::Image>()->SetColor(kPanelColor);
    return panel;
}

void AddTooltip(engine::SceneObject& control, const char* header, const char* content)
{
    auto* trigger = control.AddComponent<Veldra::TooltipTrigger>();
    trigger->m_tooltipHeader = header;
    trigger->m_tooltipContent = content;
}

/// The tooltip manager with its box, on a canvas above every other.
std::shared_ptr<const engine::Template> TooltipTemplate()
{
    return engine::MakeTemplate(
        "Tooltip Manager",
        [](engine::Engine& e)
        {
            engine::SceneObject* root = Widgets::Canvas(e, "Tooltip Manager", nullptr, 30);
            engine::SceneObject* box =
                Panel(e, ToolkitCanvas::kTooltipBox, root, {0.0f, 0.0f}, {0.0f, 0.0f}, {380.0f, 90.0f});
            box->GetComponent<engine::ui::Image>()->SetRaycastTarget(false); // never in the pointer's way
            engine::ui::Text* header = Widgets::Label(e, "Header", "", box, {0.0f, 20.0f}, 22);
            engine::ui::Text* content = Widgets::Label(e, "Content", "", box, {0.0f, -18.0f}, 18);
            // Leaves ten units of margin on both sides: 360 wide inside a box of 380. Only the
            // width changes; the height stays as the label made it.
            header->Object().Node().MakeRect().sizeDelta.x = 360.0f;
            content->Object().Node().MakeRect().sizeDelta.x = 360.0f;
            auto* layout = box->AddComponent<engine::ui::LayoutElement>();
            layout->SetPreferredWidth(380.0f);
            auto* tooltip = box->AddComponent<Veldra::Tooltip>();
            tooltip->m_headerText = header;
            tooltip->m_contentText = content;
            tooltip->m_layoutElement = layout;
            tooltip->m_contentWrapLimit = 60;
            // The box stays active in the template: it hides itself when it is created.
            auto* manager = root->AddComponent<Veldra::TooltipManager>();
            manager->m_tooltip = tooltip;
            // Made inside the builder, so copies do not share one profile.
            manager->m_tooltipProfile = std::make_shared<Veldra::TooltipProfile>();
            manager->m_themeSettings.m_background = box->GetComponent<engine::ui::Image>();
            manager->m_themeSettings.m_header = header;
            manager->m_themeSettings.m_content = content;
            return root;
        });
}

} // namespace

// Makes a new template at every call, unlike the menu templates, which are built once and kept.
std::shared_ptr<const engine::Template> ToolkitCanvas::TooltipManagerTemplate()
{
    return TooltipTemplate();
}

namespace
{
// Pinned to the upper left corner: 400 wide and centred 220 from the edge, it leaves a gap of 20.
// It is returned hidden, for the window's Help button to show.
engine::SceneObject* BuildHelpText(engine::Engine& engine, engine::SceneObject& canvas)
{
    engine::SceneObject* help =
        Panel(engine, ToolkitCanvas::kHelpText, &canvas, {0.0f, 1.0f}, {220.0f, -190.0f}, {400.0f, 150.0f});
    help->GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    engine::ui::Text* text = Widgets::Label(engine, "Keys", ToolkitCanvas::kHelp, help, {0.0f, 0.0f}, 20);
    text->Object().Node().MakeRect().sizeDelta = {380.0f, 140.0f};
    text->SetAlignment(engine::ui::TextAlignment::Left);
    help->SetActive(false);
    return help;
}

// The start position works out to (-200, 530) from the lower right corner: the window's right edge
// is 20 in from the screen's, and its top edge, at 630 of 720, is 90 down.
void BuildInformationWindow(engine::Engine& engine, engine::SceneObject& canvas,
                            engine::SceneObject& helpText)
{
    // Anchored to the lower right corner with its pivot at its centre, as the drag expects; it
    // starts in the upper right, clear of the driving controls.
    engine::SceneObject* window =
        Panel(engine, ToolkitCanvas::kInformationWindow, &canvas, {1.0f, 0.0f},
              {-(kWindowSize.x * 0.5f + 20.0f), kScreenHeight - kWindowSize.y * 0.5f - 90.0f}, kWindowSize);
    Widgets::Label(engine, "Title", "Free Roam", window, {0.0f, 70.0f}, 26)
        ->Object()
        .Node()
        .MakeRect()
        .sizeDelta.x = kWindowSize.x;
    Widgets::Label(engine, "Info", "Drag this window with the mouse", window, {0.0f, 30.0f}, 18)
        ->Object()
        .Node()
        .MakeRect()
        .sizeDelta.x = kWindowSize.x;

    // The two buttons are 150 wide and centred at -88 and 88, which leaves 26 between them and 17
    // to the window's edges. This one gets no click handler here; the component below is given the
    // button instead.
    engine::ui::Button* shot = Widgets::Button(engine, "Screenshot", window, {-88.0f, -50.0f}, nullptr);
    shot->Object().Node().MakeRect().sizeDelta = kWindowButtonSize;
    AddTooltip(shot->Object(), "Screenshot", "Saves the view in your documents folder (F12)");
    shot->Object().AddComponent<Veldra::AutoAssignTakePhotoEvent>()->m_buttonUI = shot;

    // The click handler holds a weak reference, so a click after the help panel is destroyed does
    // nothing.
    const engine::Ref<engine::SceneObject> help(&helpText);
    engine::ui::Button* helpButton = Widgets::Button(engine, "Help", window, {88.0f, -50.0f},
                                                     [help]
                                                     {
                                                         if (engine::SceneObject* text = help.Get())
                                                             text->SetActive(!text->ActiveSelf());
                                                     });
    helpButton->Object().Node().MakeRect().sizeDelta = kWindowButtonSize;
    AddTooltip(helpButton->Object(), "Help", "Shows or hides the keys (U)");
    window->AddComponent<Veldra::DraggableUIWindow>();
}

// The component sits on the canvas, not on the texts, and reaches both through its fields; the
// folder line starts empty, 35 below the message.
void BuildNotice(engine::Engine& engine, engine::SceneObject& canvas)
{
    engine::ui::Text* saved =
        Widgets::Label(engine, ToolkitCanvas::kNotice, "Screenshot saved", &canvas, {0.0f, 250.0f}, 28);
    engine::ui::Text* folder = Widgets::Label(engine, "Screenshot Folder", "", &canvas, {0.0f, 215.0f}, 18);
    auto* notice = canvas.AddComponent<Veldra::ScreenshotSavedManager>();
    notice->m_screenshotSavedText = saved;
    notice->m_screenshotSavePath = folder;
    notice->m_showTimeInSeconds = 2.0f;
}
} // namespace

void ToolkitCanvas::Build(engine::Engine& engine)
{
    // An object of its own outside the canvas, so switching the canvas off does not switch off the
    // screenshotter.
    engine.CreateObject(std::string(Veldra::VeldraConstants::veldraScreenshotter))
        ->AddComponent<Veldra::ScreenShotter>();

    // Built dormant, so the configuration finds its help text and texts when it starts.
    engine::SceneObject* canvas = Widgets::Canvas(engine, kCanvas, nullptr, 8);
    canvas->SetActive(false);
    Widgets::Label(engine, "Help Hint", "U  help", canvas, {-560.0f, 330.0f}, 18)
        ->SetAlignment(engine::ui::TextAlignment::Left);
    engine::SceneObject* help = BuildHelpText(engine, *canvas);
    BuildInformationWindow(engine, *canvas, *help);
    BuildNotice(engine, *canvas);
    auto* configuration = canvas->AddComponent<Veldra::UIConfiguration>();
    // Escape stays the game's back key: the game's own pause menu is the only pause.
    configuration->m_showPauseMenu = engine::KeyCode::None;
    configuration->m_photoMode = PhotoModeScreen::Template();
    canvas->AddComponent<PauseMenuPhotoModeButton>();
    configuration->m_tooltipManager = TooltipTemplate();
    // The game's full-screen menus cover the driving screen; they cover this window and its texts too.
    auto* covered = canvas->AddComponent<HiddenUnderMenus>();
    // The objects are looked up by name, so a child renamed above must be renamed here too. The
    // screenshot notice is not in the list and is not hidden this way.
    for (const char* name : {kInformationWindow, kHelpText, "Help Hint"})
        covered->objects.emplace_back(canvas->FindChild(name));
    canvas->SetActive(true);
}

} // namespace content
