/*
 * Builds the object trees for photo mode's setting row and its panel window, and hands each out as
 * a shared template. The small helpers at the top place an object by fractions of its parent and
 * dress it as text, face, input, slider or button; the larger builders compose them. BuildRow
 * makes every kind of control in one row and stores pointers to them in the row's
 * PhotoModeUIHelper, so that component must exist before the controls are built. Controls of
 * different kinds occupy the same space, and none is switched off here.
 */
#include "content/photomode/PhotoModeTemplates.h"

#include "content/Widgets.h"
#include "content/art/InterfaceArt.h"
#include "photomode/PhotoModeUIHelper.h"
#include "platform/engine/Engine.h"
#include "platform/ui/FillParent.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LinearLayout.h"

namespace content
{
namespace
{
using engine::Color;
using engine::SceneObject;
using engine::Vector2;

// The menus' button blue, a darker strip for the rows and white text.
constexpr Color kControlColor{0.18f, 0.36f, 0.55f, 1.0f};
constexpr Color kRowColor{0.08f, 0.12f, 0.18f, 0.85f};
constexpr Color kTrackColor{0.05f, 0.07f, 0.1f, 1.0f};
// Colours the slider's handle and the toggle's checkmark; the slider's Fill bar takes
// kControlColor instead.
constexpr Color kFillColor{1.0f, 0.92f, 0.016f, 1.0f};
constexpr int kFontSize = 18;

/// An object spanning the fractions `from`..`to` of its parent's rectangle, inset by `inset`.
SceneObject* Area(engine::Engine& e, std::string name, SceneObject* parent, Vector2 from, Vector2 to,
                  float inset = 2.0f)
{
    SceneObject* object = e.CreateObject(std::move(name), parent);
    engine::RectLayout& rect = object->Node().MakeRect();
    rect.anchorMin = from;
    rect.anchorMax = to;
    // The size is relative to the anchored span, so a negative value shrinks it: the default inset
    // of 2 takes 4 units off both width and height. Where `from` and `to` coincide on an axis
    // there is no span to shrink, and the caller must set a size itself, as the slider's handle
    // does.
    rect.sizeDelta = {-2.0f * inset, -2.0f * inset};
    return object;
}

engine::ui::Text* TextIn(SceneObject* object, engine::ui::TextAlignment alignment)
{
    auto* text = object->AddComponent<engine::ui::Text>();
    text->SetFontSize(kFontSize);
    text->SetAlignment(alignment);
    // Text sits on top of the control it labels, so it must not catch the pointer press meant for
    // that control.
    text->SetRaycastTarget(false);
    return text;
}

engine::ui::Image* Face(SceneObject* object, Color color)
{
    auto* face = object->AddComponent<engine::ui::Image>();
    face->SetSprite(InterfaceArt::kButton);
    face->SetColor(color);
    return face;
}

engine::ui::InputField* Input(engine::Engine& e, std::string name, SceneObject* parent, Vector2 from,
                              Vector2 to)
{
    // The outer object carries the face and the field; the text is a child with a wider inset of
    // 4, which keeps characters off the face's edge.
    SceneObject* object = Area(e, std::move(name), parent, from, to);
    Face(object, kTrackColor);
    SceneObject* textObject = Area(e, "Text", object, {0, 0}, {1, 1}, 4.0f);
    auto* input = object->AddComponent<engine::ui::InputField>();
    input->SetTextComponent(TextIn(textObject, engine::ui::TextAlignment::Center));
    return input;
}

engine::ui::Slider* Slider(engine::Engine& e, SceneObject* parent, Veldra::PhotoModeUIHelper& row)
{
    SceneObject* object = Area(e, "Slider", parent, {0.0f, 0.2f}, {0.66f, 0.8f});
    object->AddComponent<engine::ui::Image>()->SetColor(kTrackColor);
    SceneObject* fill = e.CreateObject("Fill", object);
    engine::ui::FillParent(*fill);
    fill->AddComponent<engine::ui::Image>()->SetColor(kControlColor);
    SceneObject* handleArea = Area(e, "Handle Slide Area", object, {0, 0}, {1, 1}, 0.0f);
    SceneObject* handle = Area(e, "Handle", handleArea, {0, 0}, {0, 1}, 0.0f);
    // The handle's anchors span no width, so 14 is its whole width, while 8 is added to the height
    // of the slide area. In a row 44 high the property panel is 40, the slider 24 - 4 = 20 and the
    // handle 28, so it stands out above and below the track.
    handle->Node().Rect()->sizeDelta = {14.0f, 8.0f};
    handle->AddComponent<engine::ui::Image>()->SetColor(kFillColor);
    auto* slider = object->AddComponent<engine::ui::Slider>();
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    // A value that comes from the player's own press on the slider marks the row, so the value
    // written back also rewrites its input.
    slider->onValueChanged.AddListener(
        [rowRef = engine::Ref<Veldra::PhotoModeUIHelper>(&row),
         sliderRef = engine::Ref<engine::ui::Slider>(slider)](float)
        {
            // The listener holds engine references and tests both before use, since the row or the
            // slider may be gone when a value arrives. A change made while something else is
            // selected leaves the row unmarked.
            if (rowRef && sliderRef &&
                engine::ui::Selectable::CurrentSelection(rowRef->GetEngine()) == sliderRef.Get())
                rowRef->SetIsUsingSlider();
        });
    return slider;
}

engine::ui::Button* ButtonIn(engine::Engine& e, std::string name, SceneObject* parent, Vector2 from,
                             Vector2 to)
{
    SceneObject* object = Area(e, std::move(name), parent, from, to);
    Face(object, kControlColor);
    auto* button = object->AddComponent<engine::ui::Button>();
    // The label gets its colour but no text here; whoever fills in the row supplies the wording.
    TextIn(Area(e, "Label", object, {0, 0}, {1, 1}), engine::ui::TextAlignment::Center)
        ->SetColor(Color::White());
    return button;
}

void BuildVectors(engine::Engine& e, SceneObject* property, Veldra::PhotoModeUIHelper& row)
{
    // Both groups cover the whole property panel, one split into thirds and the other into halves.
    // The names X and Y occur in each, so the row keeps direct pointers rather than relying on a
    // search by name.
    SceneObject* vectors = Area(e, "Vectors", property, {0, 0}, {1, 1}, 0.0f);
    SceneObject* vector3 = Area(e, "Vector3", vectors, {0, 0}, {1, 1}, 0.0f);
    SceneObject* vector2 = Area(e, "Vector2", vectors, {0, 0}, {1, 1}, 0.0f);
    row.m_vectorsObject = vectors;
    row.m_vector3Object = vector3;
    row.m_vector2Object = vector2;
    row.m_vector3InputX = Input(e, "X", vector3, {0.0f, 0.1f}, {0.33f, 0.9f});
    row.m_vector3InputY = Input(e, "Y", vector3, {0.33f, 0.1f}, {0.66f, 0.9f});
    row.m_vector3InputZ = Input(e, "Z", vector3, {0.66f, 0.1f}, {1.0f, 0.9f});
    row.m_vector2InputX = Input(e, "X", vector2, {0.0f, 0.1f}, {0.5f, 0.9f});
    row.m_vector2InputY = Input(e, "Y", vector2, {0.5f, 0.1f}, {1.0f, 0.9f});
}

void BuildProperties(engine::Engine& e, SceneObject* property, Veldra::PhotoModeUIHelper& row)
{
    row.m_slider = Slider(e, property, row);
    // Starts at 0.68, just right of the slider's end at 0.66, so the two can be shown side by
    // side; the other controls overlap them.
    row.m_inputs.emplace_back(Input(e, "Input", property, {0.68f, 0.1f}, {1.0f, 0.9f}));

    SceneObject* toggleObject = Area(e, "Toggle", property, {0.0f, 0.1f}, {0.12f, 0.9f});
    Face(toggleObject, kTrackColor);
    SceneObject* check = Area(e, "Checkmark", toggleObject, {0, 0}, {1, 1}, 6.0f);
    auto* checkImage = check->AddComponent<engine::ui::Image>();
    checkImage->SetColor(kFillColor);
    // Lets a press on the mark reach the toggle's face beneath it.
    checkImage->SetRaycastTarget(false);
    auto* toggle = toggleObject->AddComponent<engine::ui::Toggle>();
    toggle->SetCheckmark(checkImage);
    row.m_toggle = toggle;

    SceneObject* dropdownObject = Area(e, "Dropdown", property, {0.0f, 0.1f}, {1.0f, 0.9f});
    Face(dropdownObject, kControlColor);
    auto* dropdown = dropdownObject->AddComponent<engine::ui::Dropdown>();
    dropdown->SetCaptionText(
        TextIn(Area(e, "Label", dropdownObject, {0, 0}, {1, 1}), engine::ui::TextAlignment::Center));
    row.m_dropdown = dropdown;

    row.m_buttons.emplace_back(ButtonIn(e, "Button", property, {0.0f, 0.1f}, {1.0f, 0.9f}));
    // The swatch's face is white, so the button's colours show the colour itself.
    engine::ui::Button* swatch = ButtonIn(e, "Color Preview", property, {0.0f, 0.1f}, {0.4f, 0.9f});
    swatch->Object().GetComponent<engine::ui::Image>()->SetColor(Color::White());
    row.m_colorPreviewButton = swatch;

    BuildVectors(e, property, row);
}

SceneObject* BuildRow(engine::Engine& e)
{
    SceneObject* root = e.CreateObject("Runtime UI Row");
    engine::RectLayout& rect = root->Node().MakeRect();
    rect.sizeDelta = {PhotoModeTemplates::kRowWidth, PhotoModeTemplates::kRowHeight};
    root->AddComponent<engine::ui::Image>()->SetColor(kRowColor);
    // A layout that controls its children's size, like the panel's column, goes by these preferred
    // values; the rectangle's own size above serves where no layout does.
    auto* layout = root->AddComponent<engine::ui::LayoutElement>();
    layout->SetPreferredWidth(PhotoModeTemplates::kRowWidth);
    layout->SetPreferredHeight(PhotoModeTemplates::kRowHeight);
    // Added before the parts, because BuildProperties fills its fields and the slider's listener
    // keeps a reference to it.
    auto* row = root->AddComponent<Veldra::PhotoModeUIHelper>();

    SceneObject* header = Area(e, "Header", root, {0, 0}, {1, 1});
    Face(header, kControlColor);
    row->m_headerObject = header;
    row->m_headerText =
        TextIn(Area(e, "Header Text", header, {0, 0}, {1, 1}), engine::ui::TextAlignment::Center);

    SceneObject* labels = Area(e, "Labels", root, {0.0f, 0.0f}, {0.42f, 1.0f});
    row->m_labelPanelObject = labels;
    // Order matters to code that indexes the list: entry 0 is the wide, left-aligned label and
    // entry 1 the narrow, right-aligned value.
    row->m_labels.emplace_back(
        TextIn(Area(e, "Label", labels, {0.03f, 0}, {0.7f, 1}), engine::ui::TextAlignment::Left));
    row->m_labels.emplace_back(
        TextIn(Area(e, "Value", labels, {0.7f, 0}, {1.0f, 1}), engine::ui::TextAlignment::Right));

    // Begins at 0.43 where the labels end at 0.42, leaving a gap of about 6 units in a row 620
    // wide.
    SceneObject* property = Area(e, "Properties", root, {0.43f, 0.0f}, {0.99f, 1.0f});
    row->m_propertyPanelObject = property;
    BuildProperties(e, property, *row);

    SceneObject* imageObject = Area(e, "Banner", root, {0, 0}, {1, 1});
    row->m_image = imageObject->AddComponent<engine::ui::Image>();
    imageObject->AddComponent<engine::ui::LayoutElement>();
    return root;
}

SceneObject* BuildPanel(engine::Engine& e)
{
    SceneObject* root = e.CreateObject("Photo Mode Panel");
    engine::RectLayout& rect = root->Node().MakeRect();
    // The extra 20 units pay for the 10-unit inset of Content on both sides, so a row keeps its
    // full 620. Change the two together.
    rect.sizeDelta = {PhotoModeTemplates::kRowWidth + 20.0f, 600.0f};
    root->AddComponent<engine::ui::Image>()->SetColor({0.04f, 0.06f, 0.09f, 0.92f});
    SceneObject* title = Area(e, "Title", root, {0.0f, 0.93f}, {1.0f, 1.0f});
    Face(title, kControlColor);
    TextIn(Area(e, "Text", title, {0, 0}, {1, 1}), engine::ui::TextAlignment::Center)->SetText("Photo Mode");
    // At a height of 600 this leaves 552 - 20 = 532 units, enough for eleven rows of 44 with gaps
    // of 4 (524).
    SceneObject* content = Area(e, "Content", root, {0.0f, 0.0f}, {1.0f, 0.92f}, 10.0f);
    auto* column = content->AddComponent<engine::ui::LinearLayout>();
    column->SetAxis(engine::ui::LayoutAxis::Vertical);
    column->SetSpacing(4.0f);
    column->SetControlChildWidth(true);
    column->SetControlChildHeight(true);
    // Without this, a few rows would be stretched to fill the column instead of keeping their
    // preferred height.
    column->SetForceExpandHeight(false);
    return root;
}
} // namespace

std::shared_ptr<const engine::Template> PhotoModeTemplates::Row()
{
    // Made on the first call and kept for the program's life, so every caller shares one template.
    static const auto kTemplate = engine::MakeTemplate("Runtime UI Row", BuildRow);
    return kTemplate;
}

std::shared_ptr<const engine::Template> PhotoModeTemplates::Panel()
{
    static const auto kTemplate = engine::MakeTemplate("Photo Mode Panel", BuildPanel);
    return kTemplate;
}

} // namespace content
