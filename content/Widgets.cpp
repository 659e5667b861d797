#include "content/Widgets.h"

#include "content/audio/GameAudioObjects.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace content
{
namespace
{
void Stretch(engine::SceneObject& object)
{
    engine::RectLayout& rect = object.Node().MakeRect();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
}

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
    Stretch(*object);
    auto* image = object->AddComponent<engine::ui::Image>();
    image->SetColor(color);
    return image;
}

engine::ui::Text* Widgets::Label(engine::Engine& engine, std::string name, std::string text,
                                 engine::SceneObject* parent, engine::Vector2 position, int fontSize)
{
    engine::SceneObject* object = engine.CreateObject(std::move(name), parent);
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
    engine::SceneObject* object = engine.CreateObject(label + " Button", parent);
    Place(*object, position, kButtonSize);
    auto* face = object->AddComponent<engine::ui::Image>();
    face->SetColor({0.18f, 0.36f, 0.55f, 1.0f});
    auto* button = object->AddComponent<engine::ui::Button>();
    button->onClick.AddListener(GameAudioObjects::PlayClick); // heard before the click's effect
    if (onClick)
        button->onClick.AddListener(std::move(onClick));

    engine::SceneObject* text = engine.CreateObject("Label", object);
    Stretch(*text);
    auto* caption = text->AddComponent<engine::ui::Text>();
    caption->SetText(std::move(label));
    caption->SetRaycastTarget(false);
    return button;
}

} // namespace content
