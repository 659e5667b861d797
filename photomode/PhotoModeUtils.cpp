/*
 * Builds the setting rows of the photo mode menu and keeps their sliders, input texts and tooltips
 * in step. The row-creating methods end in BuildRow, which makes a fresh row from the template,
 * fills it through a callback, shows only the wanted parts, runs the initial callback and
 * registers the row with LivePhotoMode. m_isSettingValues is raised while a row is made and
 * filled, and is down again before the initial callback runs. After that, typed text goes through
 * GetAndSetFloatValue and values come back through SetSliderValue, with the row's m_isUsingSlider
 * deciding whether the input text is rewritten.
 */
#include "photomode/PhotoModeUtils.h"

#include "photomode/FieldNumberText.h"
#include "photomode/LivePhotoMode.h"
#include "platform/engine/Log.h"
#include "ui/TooltipManager.h"
#include "ui/TooltipTrigger.h"
#include "ui/UIConfiguration.h"

#include <algorithm>
#include <cmath>

namespace Veldra
{
namespace
{
using engine::ui::CharacterValidation;
using engine::ui::InputContentType;

/// Runs a builder's callback once with the initial value, when there is one.
template <class Action, class Value> void RunInitial(const Action& action, Value value)
{
    if (action)
        action(value);
}

/// The builder's initial call, as a step for later. The action is copied: the builder may hand
/// its own to the row before the call runs.
template <class Action, class Value> std::function<void()> Initial(Action action, Value value)
{
    // The returned function is non-empty even when the action is empty, so the null check has to
    // stay in RunInitial. The value is captured by copy too: for a text field the closure holds
    // its own string.
    return [action = std::move(action), value] { RunInitial(action, value); };
}
} // namespace

// Replaces whatever row the reference held. On success it returns with m_isSettingValues still
// raised, and the caller must lower it once the row is filled. On failure it lowers the flag
// itself and returns null; the old row is gone by then.
PhotoModeUIHelper* PhotoModeUtils::BeginRow(RowRef& runtimeUI, engine::SceneObject* parent,
                                            const std::string& Name)
{
    m_isSettingValues = true;
    // The whole scene object goes, not just the helper component, so rebuilding a row through the
    // same reference does not leave two rows in the menu.
    if (PhotoModeUIHelper* old = runtimeUI.Get())
        old->GetEngine().Destroy(&old->Object());
    runtimeUI = CreateChild<PhotoModeUIHelper>(m_runtimeUITemplate.get(), Name, parent);
    PhotoModeUIHelper* row = runtimeUI.Get();
    if (!row)
    {
        m_isSettingValues = false;
        return nullptr;
    }
    // Lets the first SetSliderValue after the build write the input text as well as move the
    // slider.
    row->m_isUsingSlider = true;
    return row;
}

// Sets every part, including the unwanted ones, because the template holds all the widgets and a
// part left out here would keep the template's own visibility.
void PhotoModeUtils::ShowParts(PhotoModeUIHelper& row, const Parts& parts)
{
    row.SetHeaderVisible(parts.header);
    row.SetLabelVisible(parts.labels);
    row.SetInputVisible(parts.inputs);
    row.SetButtonVisible(parts.buttons);
    row.SetSliderVisible(parts.slider);
    row.SetToggleVisible(parts.toggle);
    row.SetDropdownVisability(parts.dropdown);
    row.SetImageVisability(parts.image);
    row.SetColorPreviewImageVisable(parts.color);
    row.SetVectorVisable(parts.vector, parts.vectorMode);
}

// The shared path of the builders. The configure callback is called exactly once and before this
// returns, which is why builders may capture their parameters by reference and move a callback out
// of them inside it.
void PhotoModeUtils::BuildRow(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                              const Parts& parts, const std::function<void(PhotoModeUIHelper&)>& configure,
                              const std::function<void()>& initial, bool useTooltip,
                              const std::string& tooltipID)
{
    PhotoModeUIHelper* row = BeginRow(runtimeUI, parent, Name);
    if (!row)
        return;
    // A header row has no name label to fill; its text is set by the configure callback instead.
    if (!parts.header)
        row->SetLabel(Name, 0);
    configure(*row);
    ShowParts(*row, parts);
    // Must come before the initial callback, so that code reached from it sees the flag down and
    // can treat the value as a real change rather than as part of the filling.
    m_isSettingValues = false;
    // Empty only for rows that pass nullptr, such as labels, buttons and banners, which have no
    // value to announce.
    if (initial)
        initial();
    // The name doubles as the tooltip key when tooltipID is empty: a row called "Exposure" with no
    // ID looks up "Exposure".
    AddTooptipToObject(&row->Object(), useTooltip, tooltipID, Name);
    LivePhotoMode::CurrentRuntimeUIElements.emplace_back(row);
}

void PhotoModeUtils::CreateField(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                 const std::string& value, TextAction OnInputChanged, bool useTooltip,
                                 const std::string& tooltipID)
{
    // The initial call passes the text exactly as given, without parsing it, so the callback must
    // cope with the same strings a player could type.
    BuildRow(
        runtimeUI, parent, Name, {.labels = {true}, .inputs = {true}},
        [&](PhotoModeUIHelper& row) {
            row.SetInput(value, OnInputChanged, 0, CharacterValidation::Decimal,
                         InputContentType::DecimalNumber);
        },
        Initial(OnInputChanged, value), useTooltip, tooltipID);
}

void PhotoModeUtils::CreateSlider(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                  float value, float min, float max, FloatAction OnSliderChanged,
                                  TextAction OnInputChanged, bool useTooltip, const std::string& tooltipID)
{
    // Only the slider callback gets the starting value; the input callback waits for the player.
    // That is why the input callback can be moved into the row while the slider callback is
    // copied, as the initial step needs it too.
    BuildRow(
        runtimeUI, parent, Name, {.labels = {true}, .inputs = {true}, .slider = true},
        [&](PhotoModeUIHelper& row)
        {
            row.SetSlider(value, min, max, OnSliderChanged);
            row.SetInput(FieldNumberText::OneDecimal(value), std::move(OnInputChanged), 0,
                         CharacterValidation::Decimal, InputContentType::DecimalNumber);
        },
        Initial(OnSliderChanged, value), useTooltip, tooltipID);
}

void PhotoModeUtils::CreateIntSlider(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                     int value, int min, int max, FloatAction OnSliderChanged,
                                     TextAction OnInputChanged, bool useTooltip, const std::string& tooltipID)
{
    // The int arguments select the whole-number SetSlider overload, yet its callback still takes a
    // float, so the initial value is cast to match. A value of 7 shows as "7" in the input and
    // reaches the callback as 7.0.
    BuildRow(
        runtimeUI, parent, Name, {.labels = {true}, .inputs = {true}, .slider = true},
        [&](PhotoModeUIHelper& row)
        {
            row.SetSlider(value, min, max, OnSliderChanged);
            row.SetInput(std::to_string(value), std::move(OnInputChanged), 0, CharacterValidation::Integer,
                         InputContentType::IntegerNumber);
        },
        Initial(OnSliderChanged, static_cast<float>(value)), useTooltip, tooltipID);
}

void PhotoModeUtils::CreateSlider(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                  float value, const std::string& display, float min, float max,
                                  FloatAction OnSliderChanged, bool useTooltip, const std::string& tooltipID)
{
    // This form has no input field: the second label carries the ready-made display text. That
    // text is written once here, so whoever changes the value later must also update label 1.
    BuildRow(
        runtimeUI, parent, Name, {.labels = {true, true}, .slider = true},
        [&](PhotoModeUIHelper& row)
        {
            row.SetLabel(display, 1);
            row.SetSlider(value, min, max, OnSliderChanged);
        },
        Initial(OnSliderChanged, value), useTooltip, tooltipID);
}

void PhotoModeUtils::CreateIntSlider(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                     int value, const std::string& display, int min, int max,
                                     FloatAction OnSliderChanged, bool useTooltip,
                                     const std::string& tooltipID)
{
    BuildRow(
        runtimeUI, parent, Name, {.labels = {true, true}, .slider = true},
        [&](PhotoModeUIHelper& row)
        {
            row.SetLabel(display, 1);
            row.SetSlider(value, min, max, OnSliderChanged);
        },
        Initial(OnSliderChanged, static_cast<float>(value)), useTooltip, tooltipID);
}

void PhotoModeUtils::CreateToggle(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                  bool value, BoolAction OnValueChanged, bool useTooltip,
                                  const std::string& tooltipID)
{
    BuildRow(
        runtimeUI, parent, Name, {.labels = {true}, .toggle = true},
        [&](PhotoModeUIHelper& row) { row.SetToggle(value, OnValueChanged); }, Initial(OnValueChanged, value),
        useTooltip, tooltipID);
}

void PhotoModeUtils::CreateTitleHeader(RowRef& runtimeUI, engine::SceneObject* parent,
                                       const std::string& headerText, bool useTooltip,
                                       const std::string& tooltipID)
{
    BuildRow(
        runtimeUI, parent, headerText, {.header = true},
        [&](PhotoModeUIHelper& row) { row.SetHeaderText(headerText); }, nullptr, useTooltip, tooltipID);
}

void PhotoModeUtils::CreateDropdown(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                    int value, IntAction OnValueChanged,
                                    const std::vector<std::string>& options, bool useTooltip,
                                    const std::string& tooltipID)
{
    BuildRow(
        runtimeUI, parent, Name, {.labels = {true}, .dropdown = true},
        [&](PhotoModeUIHelper& row)
        {
            // The options go in before the selected index, so that the index refers to this list
            // and not to the template's entries.
            row.SetDropdownOptions(options);
            row.SetDropdown(value, OnValueChanged);
        },
        Initial(OnValueChanged, value), useTooltip, tooltipID);
}

void PhotoModeUtils::CreateDropdown(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                    bool value, IntAction OnValueChanged,
                                    const std::vector<std::string>& options, bool useTooltip,
                                    const std::string& tooltipID)
{
    // The converted int is what selects the other overload. Passing the bool itself would match
    // this one again and recurse without end.
    CreateDropdown(runtimeUI, parent, Name, ConvertBoolToInt(value), std::move(OnValueChanged), options,
                   useTooltip, tooltipID);
}

void PhotoModeUtils::CreateLabel(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                 const std::string& value, bool useTooltip, const std::string& tooltipID)
{
    BuildRow(
        runtimeUI, parent, Name, {.labels = {true, true}},
        [&](PhotoModeUIHelper& row) { row.SetLabel(value, 1); }, nullptr, useTooltip, tooltipID);
}

void PhotoModeUtils::CreateButton(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                  const std::string& buttonLabel, std::function<void()> OnClicked,
                                  bool useTooltip, const std::string& tooltipID)
{
    BuildRow(
        runtimeUI, parent, Name, {.labels = {true}, .buttons = {true}},
        [&](PhotoModeUIHelper& row) { row.SetButton(buttonLabel, std::move(OnClicked), 0); }, nullptr,
        useTooltip, tooltipID);
}

void PhotoModeUtils::CreateColorField(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                      engine::Color currentColor, std::function<void()> OnClicked,
                                      bool useTooltip, const std::string& tooltipID)
{
    BuildRow(
        runtimeUI, parent, Name, {.labels = {true}, .color = true},
        [&](PhotoModeUIHelper& row)
        {
            row.SetColorPreviewImage(currentColor);
            row.SetColorPreviewOnClicked(std::move(OnClicked));
        },
        nullptr, useTooltip, tooltipID);
}

void PhotoModeUtils::CreateBannerImage(RowRef& runtimeUI, engine::SceneObject* parent,
                                       const std::string& Name, const std::vector<PhotoModeImages>& profiles,
                                       bool useTooltip, const std::string& tooltipID)
{
    // Looked up before the build because the result also decides whether the image part is shown.
    // With no matching name the row is still created and registered, but shows neither picture nor
    // label.
    const PhotoModeImages* image = GetImageData(Name, profiles);
    // A banner row shows its picture alone: no labels either.
    BuildRow(
        runtimeUI, parent, Name, {.labels = {false}, .image = image != nullptr},
        [&](PhotoModeUIHelper& row)
        {
            if (image)
                row.SetImage(*image);
        },
        nullptr, useTooltip, tooltipID);
}

void PhotoModeUtils::CreateVector(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                  engine::Vector3 value, TextAction onChangedX, TextAction onChangedY,
                                  TextAction onChangedZ, bool useTooltip, const std::string& tooltipID)
{
    // The axis callbacks are copied into the row, not moved, because the initial step calls them
    // afterwards. That step may capture by reference since BuildRow runs it before returning. Each
    // axis is announced as text, in x, y, z order, in the same form a typed value would have.
    BuildRow(
        runtimeUI, parent, Name,
        {.labels = {true}, .vector = true, .vectorMode = RuntimeUIVectorMode::Vector3},
        [&](PhotoModeUIHelper& row) { row.SetVector(value, onChangedX, onChangedY, onChangedZ); },
        [&]
        {
            RunInitial(onChangedX, FieldNumberText::OneDecimal(value.x));
            RunInitial(onChangedY, FieldNumberText::OneDecimal(value.y));
            RunInitial(onChangedZ, FieldNumberText::OneDecimal(value.z));
        },
        useTooltip, tooltipID);
}

void PhotoModeUtils::CreateVector(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                  engine::Vector2 value, TextAction onChangedX, TextAction onChangedY,
                                  bool useTooltip, const std::string& tooltipID)
{
    BuildRow(
        runtimeUI, parent, Name,
        {.labels = {true}, .vector = true, .vectorMode = RuntimeUIVectorMode::Vector2},
        [&](PhotoModeUIHelper& row) { row.SetVector(value, onChangedX, onChangedY); },
        [&]
        {
            RunInitial(onChangedX, FieldNumberText::OneDecimal(value.x));
            RunInitial(onChangedY, FieldNumberText::OneDecimal(value.y));
        },
        useTooltip, tooltipID);
}

// Returns null when there is no template, no engine or the instantiation fails. Without a parent
// the object is created through the current engine and keeps the neutral transform set below.
engine::SceneObject* PhotoModeUtils::CreateChildObject(const engine::Template* tmpl, const std::string& Name,
                                                       engine::SceneObject* parent)
{
    engine::Engine* engine = parent ? &parent->GetEngine() : engine::Engine::Current();
    if (!tmpl || !engine)
        return nullptr;
    engine::SceneObject* object = engine->Instantiate(*tmpl, parent);
    if (!object)
        return nullptr;
    object->SetName(Name);
    // The copy is switched on explicitly, so the template itself may be kept inactive.
    object->SetActive(true);
    engine::SceneNode& node = object->Node();
    node.SetLocalPosition(engine::Vector3::Zero());
    node.SetLocalScale(engine::Vector3::One());
    node.SetLocalRotation(engine::Quaternion::Identity());
    // Only where both objects have a rectangle layout are the anchors and anchored position taken
    // from the parent; the size is left as the template set it.
    if (parent && node.Rect() && parent->Node().Rect())
    {
        const engine::RectLayout& from = *parent->Node().Rect();
        engine::RectLayout& to = *node.Rect();
        to.anchoredPosition = from.anchoredPosition;
        to.anchorMax = from.anchorMax;
        to.anchorMin = from.anchorMin;
    }
    return object;
}

// Can be called repeatedly on one object: an existing trigger is updated or removed, never
// doubled.
void PhotoModeUtils::AddTooptipToObject(engine::SceneObject* uiObject, bool useTooltip,
                                        const std::string& tooltipID, const std::string& alternativeTooltipID)
{
    if (!uiObject)
        return;
    TooltipTrigger* trigger = uiObject->GetComponent<TooltipTrigger>();
    if (!useTooltip)
    {
        if (trigger)
            uiObject->GetEngine().DestroyImmediate(trigger);
        return;
    }
    // The manager is created on first need. It is fetched again afterwards because there may be no
    // configuration to create it, in which case the object simply gets no tooltip.
    if (!TooltipManager::Instance() && UIConfiguration::Instance())
        UIConfiguration::Instance()->CreateTooltipManager();
    TooltipManager* manager = TooltipManager::Instance();
    if (!manager)
        return;
    const auto found = manager->GetTooltip(tooltipID.empty() ? alternativeTooltipID : tooltipID);
    // An unknown ID or an empty text leaves the object as it is, including a trigger it already
    // has.
    if (!found || found->m_text.empty())
        return;
    if (!trigger)
        trigger = uiObject->AddComponent<TooltipTrigger>();
    trigger->m_tooltipHeader = found->m_header;
    trigger->m_tooltipContent = found->m_text;
}

void PhotoModeUtils::RemoveAllChildren(engine::SceneObject* parent,
                                       const std::vector<engine::SceneObject*>& exceptions)
{
    if (!parent)
        return;
    // The children are collected first and destroyed in a second loop, because destroying one
    // while walking Children() could change the list under the iteration. Exceptions are matched
    // by pointer.
    std::vector<engine::SceneObject*> doomed;
    for (const auto& child : parent->Children())
        if (std::find(exceptions.begin(), exceptions.end(), child.get()) == exceptions.end())
            doomed.push_back(child.get());
    for (engine::SceneObject* child : doomed)
        parent->GetEngine().Destroy(child);
}

// Breaks text into lines of at most m_metricsWrapLength bytes, at the last blank that fits, or in
// mid-word when there is none. With a length of 10, "exposure compensation" breaks at the blank at
// index 8, then cuts the long word after "compensati", and "on" forms the last line. Line breaks
// already in the text count as ordinary characters.
std::string PhotoModeUtils::UpdateWrap(const std::string& str)
{
    constexpr std::size_t length = m_metricsWrapLength;
    std::string wrapped;
    std::size_t s = 0;
    // Each pass moves s forward as long as the wrap length is above zero; the pass limit ends the
    // loop in any other case.
    for (int pass = 0; s < str.size() && pass < 8999; ++pass)
    {
        if (s + length >= str.size())
        {
            wrapped += str.substr(s);
            break;
        }
        std::size_t blank = std::string::npos;
        // Starting at s + length, one past the last byte of the line, lets a word that exactly
        // fills the line stay whole. Stopping before s keeps a leading blank from producing an
        // empty line.
        for (std::size_t b = s + length; b > s; --b)
            if (str[b] == ' ')
            {
                blank = b;
                break;
            }
        if (blank != std::string::npos)
        {
            wrapped += str.substr(s, blank - s) + '\n';
            // Skips the blank itself, which the line break has replaced.
            s = blank + 1;
        }
        else
        {
            wrapped += str.substr(s, length) + '\n';
            s += length;
        }
    }
    return wrapped;
}

// The result points into the caller's vector, so it is valid only while that vector lives and is
// not modified. The first match wins if a name occurs twice.
const PhotoModeImages* PhotoModeUtils::GetImageData(const std::string& name,
                                                    const std::vector<PhotoModeImages>& profiles)
{
    for (const PhotoModeImages& image : profiles)
        if (image.m_name == name)
            return &image;
    return nullptr;
}

// The flag is used up by one write. Later values move only the slider, so text the player is
// typing is not replaced, until the flag is raised again by a drag, by SetIsUsingSliderValue or by
// a clamped entry.
void PhotoModeUtils::SetSliderValue(PhotoModeUIHelper* runtimeUI, float value)
{
    if (!runtimeUI)
        return;
    runtimeUI->SetValue(value, runtimeUI->m_isUsingSlider);
    runtimeUI->m_isUsingSlider = false;
}

void PhotoModeUtils::SetIsUsingSliderValue(PhotoModeUIHelper* runtimeUI, bool value)
{
    if (runtimeUI)
        runtimeUI->m_isUsingSlider = value;
}

// Turns typed text into a clamped value and hands it to the action. With limits 0 to 100, "50"
// passes on 50 and leaves the input alone, while "150" passes on 100 and raises the flag so the
// input is corrected. Empty text counts as 0 and is clamped too; unreadable text changes nothing.
// The x limit must not exceed y, as std::clamp requires.
void PhotoModeUtils::GetAndSetFloatValue(const std::string& value, const FloatAction& setAction,
                                         engine::Vector2 clampMinMax, PhotoModeUIHelper* runtimeUI)
{
    if (!runtimeUI)
        return;
    const std::optional<float> number = FieldNumberText::Parse(value.empty() ? "0" : value);
    if (!number)
        return;
    // Has to happen before the action, which may itself lead to SetSliderValue, where the flag is
    // read and cleared. A value equal to a limit is not treated as clamped.
    if (*number < clampMinMax.x || *number > clampMinMax.y)
        runtimeUI->m_isUsingSlider = true; // the clamped value goes back into the input
    if (setAction)
        setAction(std::clamp(*number, clampMinMax.x, clampMinMax.y));
}

std::shared_ptr<PhotoModeProfile>
PhotoModeUtils::LoadPhotoModeProfile(const std::string& name,
                                     const std::vector<std::shared_ptr<PhotoModeProfile>>& profiles)
{
    // Null entries are skipped. The caller gets shared ownership of the first match.
    for (const auto& profile : profiles)
        if (profile && profile->m_name == name)
            return profile;
    return nullptr;
}

std::shared_ptr<PhotoModeProfile>
PhotoModeUtils::LoadPhotoModeProfile(int idx, const std::vector<std::shared_ptr<PhotoModeProfile>>& profiles)
{
    // An empty list returns null without logging, since there would be no valid range to name in
    // the message.
    if (profiles.empty())
        return nullptr;
    const int count = static_cast<int>(profiles.size());
    // With three profiles, index 3 is refused and the message names 0 to 2. A valid index can
    // still give null, because entries are not checked here as they are in the search by name.
    if (idx < 0 || idx >= count)
    {
        engine::Log::Error("The idx was out of range please provide an id from 0 to " +
                           std::to_string(count - 1));
        return nullptr;
    }
    return profiles[static_cast<std::size_t>(idx)];
}

void PhotoModeUtils::SetNewMinMaxValuesInPhotoMode(const PhotoModeMinAndMaxValues* values)
{
    // Without a live photo mode the limits are dropped, not stored for later, so this must be
    // called once the instance exists.
    if (values && LivePhotoMode::Instance())
        LivePhotoMode::Instance()->SetMinMax(values);
}

} // namespace Veldra
