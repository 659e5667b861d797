/*
 * Keeps a list of options with one chosen index and, when opened, builds a list of item buttons as
 * child objects. Changes to the options or the index end in a refresh of the caption. The index is
 * kept within the options, or at 0 when there are none. Clicking an item closes the list and then
 * sets the value through the same path as a call from code.
 */
#include "platform/ui/Dropdown.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace engine::ui
{

namespace
{
/// The list draws above every ordinary canvas so that it is never hidden behind other panels.
constexpr int kListSortOrder = 30000;
constexpr float kDefaultItemHeight = 30.0f;
} // namespace

void Dropdown::SetOptions(std::vector<DropdownOption> options)
{
    m_options = std::move(options);
    // Shrinking the options can move the index without raising onValueChanged: value 4 with three
    // new options becomes 2.
    m_value = Clamped(m_value);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts)
{
    for (const std::string& t : texts)
        m_options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& options)
{
    m_options.insert(m_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions()
{
    m_options.clear();
    m_value = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int index)
{
    Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index)
{
    Set(index, false);
}

int Dropdown::Clamped(int index) const
{
    // With three options, index 7 becomes 2 and -1 becomes 0. The inner max keeps the upper bound
    // at 0 for an empty list, since std::clamp needs its bounds in order.
    return std::clamp(index, 0, std::max(0, static_cast<int>(m_options.size()) - 1));
}

void Dropdown::Set(int index, bool notify)
{
    const int clamped = Clamped(index);
    const bool changed = clamped != m_value;
    m_value = clamped;
    // The caption is refreshed even when the index is unchanged, and before the event, so
    // listeners already see the new text.
    RefreshShownValue();
    if (changed && notify)
        onValueChanged.Invoke(m_value);
}

void Dropdown::RefreshShownValue()
{
    const DropdownOption* shown = m_options.empty() ? nullptr : &m_options[static_cast<std::size_t>(m_value)];
    if (Text* caption = m_captionText.Get())
        caption->SetText(shown ? shown->text : std::string());
    if (Image* image = m_captionImage.Get())
    {
        image->SetSprite(shown ? shown->sprite : std::string());
        // An option without a sprite switches the image off, so no blank picture is left beside
        // the caption.
        image->SetEnabled(shown && !shown->sprite.empty());
    }
}

void Dropdown::SetCaptionText(Text* text)
{
    m_captionText = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image)
{
    m_captionImage = image;
    RefreshShownValue();
}

void Dropdown::Show()
{
    if (IsExpanded() || !IsOperable())
        return;
    Engine& engine = GetEngine();
    const float ownHeight = Canvas::OwnRect(Object()).height;
    // Items are as tall as the dropdown itself; the default steps in when it has no height, as
    // outside a UI tree.
    const float itemHeight = ownHeight > 0.0f ? ownHeight : kDefaultItemHeight;

    SceneObject* list = engine.CreateObject("Dropdown List", &Object());
    RectLayout& listRect = list->Node().MakeRect();
    // Anchored along the dropdown's bottom edge with the pivot at its own top, the list hangs
    // below the dropdown at the same width.
    listRect.anchorMin = {0.0f, 0.0f};
    listRect.anchorMax = {1.0f, 0.0f};
    listRect.pivot = {0.5f, 1.0f};
    listRect.sizeDelta = {0.0f, itemHeight * static_cast<float>(m_options.size())};
    Canvas* layer = list->AddComponent<Canvas>();
    layer->SetOverrideSorting(true);
    layer->SetSortOrder(kListSortOrder);
    list->AddComponent<Image>()->SetColor(Color::White());

    // The listeners hold a Ref and check it on each click instead of keeping a raw pointer to the
    // dropdown.
    const Ref<Dropdown> self(this);
    for (std::size_t k = 0; k < m_options.size(); ++k)
    {
        SceneObject* item = engine.CreateObject("Item " + std::to_string(k) + ": " + m_options[k].text, list);
        RectLayout& r = item->Node().MakeRect();
        r.anchorMin = {0.0f, 1.0f};
        r.anchorMax = {1.0f, 1.0f};
        r.pivot = {0.5f, 1.0f};
        // Items stack downwards from the list's top edge: with a height of 30, item 2 sits at -60
        // and covers 60 to 90 below the top.
        r.anchoredPosition = {0.0f, -itemHeight * static_cast<float>(k)};
        r.sizeDelta = {0.0f, itemHeight};
        item->AddComponent<Image>()->SetColor(
            k == static_cast<std::size_t>(m_value) ? Color{0.8f, 0.8f, 0.8f, 1.0f} : Color::White());
        Button* button = item->AddComponent<Button>();
        const int index = static_cast<int>(k);
        button->onClick.AddListener(
            [self, index]
            {
                if (Dropdown* d = self.Get())
                {
                    // Closing first means onValueChanged listeners run with the list already gone
                    // from view. The clicked button belongs to that list, so its destruction has
                    // to wait until this call is over.
                    d->Hide();
                    d->SetValue(index);
                }
            });
        SceneObject* label = engine.CreateObject("Item Label", item);
        label->Node().MakeRect() =
            RectLayout{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
        Text* text = label->AddComponent<Text>();
        text->SetText(m_options[k].text);
        text->SetColor(Color::Black());
    }
    m_list = list;
}

void Dropdown::Hide()
{
    if (SceneObject* list = m_list.Get())
    {
        // Deactivate at once so the list stops taking the pointer; it is destroyed at the frame's end.
        list->SetActive(false);
        GetEngine().Destroy(list);
    }
    m_list.Reset();
}

void Dropdown::OnPointerClick(const PointerData& data)
{
    if (!data.IsPrimary() || !IsOperable())
        return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnDisabled()
{
    Selectable::OnDisabled();
    // When the object itself goes inactive or away, the list (a child) goes with it; only a
    // dropdown switched off on a live object closes its list here.
    if (Object().ActiveInHierarchy() && !Object().IsDestroyRequested())
        Hide();
}

} // namespace engine::ui
