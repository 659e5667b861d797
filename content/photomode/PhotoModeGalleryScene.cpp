/*
 * Builds a test scene with two panels of photo mode rows, so the row builders can be tried by
 * hand. The scene's Build prepares pointer input, canvas, tooltips and the static row template,
 * then puts a PhotoModeGallery component on the canvas to create the rows. That component keeps
 * the row handles, and its callbacks write changed numbers back to their rows or just log them.
 * The row template has to be set before the rows are created.
 */
#include "content/photomode/PhotoModeGalleryScene.h"

#include "content/SceneSetup.h"
#include "content/Widgets.h"
#include "content/art/InterfaceArt.h"
#include "content/levels/ToolkitCanvas.h"
#include "content/photomode/PhotoModeTemplates.h"
#include "photomode/FieldNumberText.h"
#include "photomode/PhotoModeUtils.h"
#include "photomode/PhotoModeValues.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "ui/TooltipManager.h"

#include <array>
#include <string>

namespace content
{
namespace
{
using Veldra::PhotoModeUtils;

void Report(const std::string& row, const std::string& value)
{
    engine::Log::Info("Gallery: " + row + " = " + value);
}

/// Holds the gallery's rows, as the photo mode controller holds its own, and wires each to a
/// small value of its own so that slider, input and write-back behave as they will in photo mode.
class PhotoModeGallery : public engine::Component
{
public:
    // Slots 0 to 7 go to the left panel and 8 to 13 to the right. Callbacks that write back
    // capture `this` and look their row up by index when they run, so a row's slot number must
    // agree between its creation and its callbacks.
    void Build(engine::SceneObject* left, engine::SceneObject* right)
    {
        PhotoModeUtils::CreateTitleHeader(m_rows[0], left, "Photo Mode Gallery");
        BuildSlider(left);
        // The slider and the typed text both end in SetInt, so either way of changing the value
        // updates the row and logs it. The typed route gets the slider's own range, -1 to 240, as
        // its bounds.
        PhotoModeUtils::CreateIntSlider(
            m_rows[2], left, "Target FPS", 60, -1, 240,
            [this](float v) { SetInt(m_rows[2], "Target FPS", v); },
            [this](const std::string& t)
            {
                PhotoModeUtils::GetAndSetFloatValue(
                    t, [this](float v) { SetInt(m_rows[2], "Target FPS", v); }, {-1.0f, 240.0f},
                    m_rows[2].Get());
            });
        PhotoModeUtils::CreateSlider(m_rows[3], left, "Time of Day", 15.0f, "15:00", 0.0f, 24.0f,
                                     [this](float v)
                                     {
                                         // Adding 0.5 before the cast rounds to the nearest
                                         // minute. Working in whole minutes keeps the minute part
                                         // below 60: 7.26 hours is 435.6 minutes, becomes 436 and
                                         // shows as 7:16.
                                         const int minutes = static_cast<int>(v * 60.0f + 0.5f);
                                         // Minutes below 10 get a leading zero, so 9.1 hours, or
                                         // 546 minutes, reads 9:06. The hour is not padded, and
                                         // the top of the range gives 24:00.
                                         const std::string clock = std::to_string(minutes / 60) + ":" +
                                                                   (minutes % 60 < 10 ? "0" : "") +
                                                                   std::to_string(minutes % 60);
                                         // The row shows a clock time in place of the raw number,
                                         // so the callback writes the label itself and does not
                                         // use SetSliderValue.
                                         if (m_rows[3])
                                             m_rows[3]->SetLabel(clock, 1);
                                         Report("Time of Day", clock);
                                     });
        PhotoModeUtils::CreateToggle(m_rows[4], left, "Show Reticle", true,
                                     [](bool on) { Report("Show Reticle", on ? "true" : "false"); });
        // The 2 is the option selected at the start; the callback receives the new choice as a
        // number, which is logged as it is.
        PhotoModeUtils::CreateDropdown(
            m_rows[5], left, "Screenshot Format", 2,
            [](int v) { Report("Screenshot Format", std::to_string(v)); },
            Veldra::PhotoModeValues::GetScreenshotFormatOptions());
        PhotoModeUtils::CreateDropdown(
            m_rows[6], left, "Depth of Field", true,
            [](int v) { Report("Depth of Field", std::to_string(v)); },
            Veldra::PhotoModeValues::GetDefaultToggleOptions());
        PhotoModeUtils::CreateField(m_rows[7], left, "Kelvin", "6500",
                                    [](const std::string& t) { Report("Kelvin", t); });

        PhotoModeUtils::CreateLabel(m_rows[8], right, "Resolution", "1280 x 720");
        PhotoModeUtils::CreateButton(m_rows[9], right, "Screenshot", "Take",
                                     [] { Report("Screenshot", "clicked"); });
        PhotoModeUtils::CreateColorField(m_rows[10], right, "Fog Color", {0.55f, 0.6f, 0.7f, 1.0f},
                                         [] { Report("Fog Color", "clicked"); });
        // A Vector3 start value goes with three callbacks, one per axis; the Wind row below passes
        // a Vector2 and two.
        PhotoModeUtils::CreateVector(
            m_rows[11], right, "Sun Direction", engine::Vector3{0.0f, 75.0f, 0.0f},
            [](const std::string& t) { Report("Sun Direction X", t); },
            [](const std::string& t) { Report("Sun Direction Y", t); },
            [](const std::string& t) { Report("Sun Direction Z", t); });
        PhotoModeUtils::CreateVector(
            m_rows[12], right, "Wind", engine::Vector2{0.0f, 0.35f},
            [](const std::string& t) { Report("Wind X", t); },
            [](const std::string& t) { Report("Wind Y", t); });
        PhotoModeUtils::CreateBannerImage(m_rows[13], right, "Banner",
                                          {{"Banner", InterfaceArt::kStar, {120, 40}}});
    }

private:
    void BuildSlider(engine::SceneObject* parent)
    {
        constexpr engine::Vector2 bounds{1.0f, 115.0f};
        // One lambda serves both the slider and the text input, so the two cannot drift apart. The
        // input callback holds its own copy, since this local is gone by the time someone types.
        auto apply = [this](float v)
        {
            PhotoModeUtils::SetSliderValue(m_rows[1].Get(), v);
            Report("Field of View", Veldra::FieldNumberText::OneDecimal(v));
        };
        PhotoModeUtils::CreateSlider(
            m_rows[1], parent, "Field of View", 60.0f, bounds.x, bounds.y, apply,
            [this, apply, bounds](const std::string& t)
            { PhotoModeUtils::GetAndSetFloatValue(t, apply, bounds, m_rows[1].Get()); });
    }

    // Writes v back to the row and logs it as a whole number. The cast cuts toward zero, so 60.0
    // is logged as 60 and the lowest value as -1.
    void SetInt(PhotoModeUtils::RowRef& row, const std::string& name, float v)
    {
        PhotoModeUtils::SetSliderValue(row.Get(), v);
        Report(name, std::to_string(static_cast<int>(v)));
    }

    // One slot for each row that Build creates; another row needs a larger array as well as a new
    // index.
    std::array<PhotoModeUtils::RowRef, 14> m_rows;
};

/// A panel window from the template at `x` of the screen, titled `title`; returns its column.
engine::SceneObject* PanelAt(engine::Engine& e, engine::SceneObject* canvas, float x, const char* title)
{
    // The panel template must contain children named Title and Content, as both are looked up by
    // name below.
    engine::SceneObject* panel = e.Instantiate(*PhotoModeTemplates::Panel(), canvas);
    engine::RectLayout& rect = *panel->Node().Rect();
    rect.anchoredPosition = {x, 0.0f};
    // Only the height is replaced; the width stays as the template set it.
    rect.sizeDelta.y = 660.0f;
    if (auto* text = panel->FindChild("Title")->GetComponentInChildren<engine::ui::Text>())
        text->SetText(title);
    return panel->FindChild("Content");
}

void AddTooltips(Veldra::TooltipManager& manager)
{
    // The first string of each pair repeats the name its row is created with in PhotoModeGallery,
    // so a renamed row needs the same change here.
    const char* names[][2] = {
        {"Photo Mode Gallery", "Every kind of photo mode row"},
        {"Field of View", "Vertical angle of the camera, in degrees"},
        {"Target FPS", "Frames per second the game aims for; -1 the platform's default"},
        {"Time of Day", "Hour of the day the sky shows"},
        {"Show Reticle", "Shows the centre reticle"},
        {"Screenshot Format", "File format of the pictures"},
        {"Depth of Field", "Blurs what is out of focus"},
        {"Kelvin", "Colour temperature of the sun"},
        {"Resolution", "Size of the pictures"},
        {"Screenshot", "Takes a picture now"},
        {"Fog Color", "Colour of the fog"},
        {"Sun Direction", "Heading, elevation and roll of the sun"},
        {"Wind", "Direction and speed of the wind"},
        {"Banner", "A banner picture"}};
    for (const auto& [name, text] : names)
        manager.AddTooltip(name, name, text);
}
} // namespace

void PhotoModeGalleryScene::Build(engine::Engine& engine)
{
    SceneSetup::EnsurePointerInput(engine);
    engine::SceneObject* canvas = Widgets::Canvas(engine, "Photo Mode Gallery", nullptr, 0);
    Widgets::MenuBackground(engine, canvas);
    // The tooltip manager is created without a parent, outside the gallery's canvas. If it cannot
    // be had, the gallery is still built, just without tooltips.
    engine::SceneObject* tooltips = engine.Instantiate(*ToolkitCanvas::TooltipManagerTemplate());
    if (auto* manager = tooltips ? tooltips->GetComponent<Veldra::TooltipManager>() : nullptr)
    {
        manager->m_tooltipDelay = 0.5f;
        AddTooltips(*manager);
    }
    // This is a static member shared by all users of PhotoModeUtils, and BuildController in
    // PhotoModeScreen.cpp sets it to the same row template.
    PhotoModeUtils::m_runtimeUITemplate = PhotoModeTemplates::Row();
    engine::SceneObject* left = PanelAt(engine, canvas, -320.0f, "Values");
    engine::SceneObject* right = PanelAt(engine, canvas, 320.0f, "Actions");
    // The component lives on the canvas that also holds both panels, so the rows and the object
    // their callbacks point to belong to the same tree.
    canvas->AddComponent<PhotoModeGallery>()->Build(left, right);
}

} // namespace content
