/*
 * Assembles canvases, images, labels and buttons from scene objects and interface components. Each
 * builder creates an object under the given parent, sets its rectangle where it needs one, adds
 * the component and returns a pointer for further changes. Pictures are referred to by their
 * sprite library names, while tint and pointer behaviour are set here.
 */
#include "content/Widgets.h"

#include "content/audio/GameAudioObjects.h"
#include "content/art/InterfaceArt.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FillParent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace content
{
namespace
{
void Place(engine::SceneObject& object, engine::Vector2 position, engine::Vector2 size)
{
    engine::RectLayout& rect = object.Node().MakeRect();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
}
} // namespace

engine::SceneObject* Widgets::Canvas(engine::Engine& engine, std::string name, engine::SceneObject* parent,
                                     int sortOrder)
{
    engine::SceneObject* object = engine.CreateObject(std::move(name), parent);
    auto* canvas = object->AddComponent<engine::ui::Canvas>();
    canvas->SetSortOrder(sortOrder);
    return object;
}

engine::ui::Image* Widgets::Backdrop(engine::Engine& engine, std::string name, engine::SceneObject* parent,
                                     engine::Color color)
{
    engine::SceneObject* object = engine.CreateObject(std::move(name), parent);
    engine::ui::FillParent(*object);
    auto* image = object->AddComponent<engine::ui::Image>();
    image->SetColor(color);
    return image;
}

engine::ui::Image* Widgets::MenuBackground(engine::Engine& engine, engine::SceneObject* parent)
{
    // Slightly see-through, as the plain backdrop was: a menu opened over a level hints at it.
    engine::ui::Image* image = Backdrop(engine, "Backdrop", parent, {1.0f, 1.0f, 1.0f, 0.96f});
    // The sprite is set directly rather than through Dress, which would replace the 0.96 alpha
    // given above.
    image->SetSprite(InterfaceArt::kMenuBackground);
    return image;
}

engine::ui::Image* Widgets::Icon(engine::Engine& engine, std::string name, const char* sprite,
                                 engine::SceneObject* parent, engine::Vector2 position, engine::Vector2 size,
                                 engine::Vector2 anchor)
{
    engine::SceneObject* object = engine.CreateObject(std::move(name), parent);
    engine::RectLayout& rect = object->Node().MakeRect();
    // Both anchors get the same point, so the icon hangs on one spot of the parent instead of
    // stretching between two: {0.5, 0.5} is the middle.
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    auto* image = object->AddComponent<engine::ui::Image>();
    Dress(*image, sprite);
    image->SetRaycastTarget(false);
    return image;
}

void Widgets::Dress(engine::ui::Image& image, const char* sprite)
{
    // White is the neutral tint, so a colour set on the image earlier no longer shows in the
    // picture.
    image.SetSprite(sprite);
    image.SetColor(engine::Color::White());
}

engine::ui::Text* Widgets::Label(engine::Engine& engine, std::string name, std::string text,
                                 engine::SceneObject* parent, engine::Vector2 position, int fontSize)
{
    engine::SceneObject* object = engine.CreateObject(std::move(name), parent);
    // The box is one and a half times the font size high, which leaves room above and below one
    // line: size 32 gives 48 units, size 96 gives 144. The width is fixed at 960, whatever the
    // text.
    Place(*object, position, {960.0f, static_cast<float>(fontSize) * 1.5f});
    auto* label = object->AddComponent<engine::ui::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    // Labels are read, not clicked: the pointer goes through to what lies below.
    label->SetRaycastTarget(false);
    return label;
}

engine::ui::Button* Widgets::Button(engine::Engine& engine, std::string label, engine::SceneObject* parent,
                                    engine::Vector2 position, std::function<void()> onClick)
{
    // The object's name is built from a copy of the label, as the string itself is moved into the
    // caption at the end.
    engine::SceneObject* object = engine.CreateObject(label + " Button", parent);
    Place(*object, position, kButtonSize);
    auto* face = object->AddComponent<engine::ui::Image>();
    face->SetSprite(InterfaceArt::kButton); // light greys: the colour tints it
    face->SetColor({0.18f, 0.36f, 0.55f, 1.0f});
    auto* button = object->AddComponent<engine::ui::Button>();
    button->onClick.AddListener(GameAudioObjects::PlayClick); // heard before the click's effect
    // An empty function is not added, since calling one would throw; such a button only plays its
    // click.
    if (onClick)
        button->onClick.AddListener(std::move(onClick));

    // The caption is a child that fills the button, with its raycast target off, so the pointer
    // reaches the button's face through the text.
    engine::SceneObject* text = engine.CreateObject("Label", object);
    engine::ui::FillParent(*text);
    auto* caption = text->AddComponent<engine::ui::Text>();
    caption->SetText(std::move(label));
    caption->SetRaycastTarget(false);
    return button;
}

} // namespace content
