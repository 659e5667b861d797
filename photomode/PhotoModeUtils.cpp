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
} // namespace

PhotoModeUIHelper* PhotoModeUtils::BeginRow(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name)
{
    m_isSettingValues = true;
    if (PhotoModeUIHelper* old = runtimeUI.Get())
        old->GetEngine().Destroy(&old->Object());
    runtimeUI = CreateChild<PhotoModeUIHelper>(m_runtimeUITemplate.get(), Name, parent);
    PhotoModeUIHelper* row = runtimeUI.Get();
    if (!row)
    {
        m_isSettingValues = false;
        return nullptr;
    }
    row->m_isUsingSlider = true;
    return row;
}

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
    if (!parts.vector)
        SetShown(row.m_vectorsObject.Get(), false);
}

void PhotoModeUtils::FinishRow(PhotoModeUIHelper& row, bool useTooltip, const std::string& tooltipID,
                               const std::string& Name)
{
    AddTooptipToObject(&row.Object(), useTooltip, tooltipID, Name);
    LivePhotoMode::CurrentRuntimeUIElements.emplace_back(&row);
}

void PhotoModeUtils::CreateField(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                 const std::string& value, TextAction OnInputChanged, bool useTooltip,
                                 const std::string& tooltipID)
{
    PhotoModeUIHelper* row = BeginRow(runtimeUI, parent, Name);
    if (!row)
        return;
    row->SetLabel(Name, 0);
    row->SetInput(value, OnInputChanged, 0, CharacterValidation::Decimal, InputContentType::DecimalNumber);
    ShowParts(*row, {.labels = {true}, .inputs = {true}});
    m_isSettingValues = false;
    RunInitial(OnInputChanged, value);
    FinishRow(*row, useTooltip, tooltipID, Name);
}

void PhotoModeUtils::CreateSlider(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name, float value,
                                  float min, float max, FloatAction OnSliderChanged, TextAction OnInputChanged,
                                  bool useTooltip, const std::string& tooltipID)
{
    PhotoModeUIHelper* row = BeginRow(runtimeUI, parent, Name);
    if (!row)
        return;
    row->SetLabel(Name, 0);
    row->SetSlider(value, min, max, OnSliderChanged);
    row->SetInput(FieldNumberText::OneDecimal(value), std::move(OnInputChanged), 0, CharacterValidation::Decimal,
                  InputContentType::DecimalNumber);
    ShowParts(*row, {.labels = {true}, .inputs = {true}, .slider = true});
    m_isSettingValues = false;
    RunInitial(OnSliderChanged, value);
    FinishRow(*row, useTooltip, tooltipID, Name);
}

void PhotoModeUtils::CreateIntSlider(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                     int value, int min, int max, FloatAction OnSliderChanged,
                                     TextAction OnInputChanged, bool useTooltip, const std::string& tooltipID)
{
    PhotoModeUIHelper* row = BeginRow(runtimeUI, parent, Name);
    if (!row)
        return;
    row->SetLabel(Name, 0);
    row->SetSlider(value, min, max, OnSliderChanged);
    row->SetInput(std::to_string(value), std::move(OnInputChanged), 0, CharacterValidation::Integer,
                  InputContentType::IntegerNumber);
    ShowParts(*row, {.labels = {true}, .inputs = {true}, .slider = true});
    m_isSettingValues = false;
    RunInitial(OnSliderChanged, static_cast<float>(value));
    FinishRow(*row, useTooltip, tooltipID, Name);
}

void PhotoModeUtils::CreateSlider(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name, float value,
                                  const std::string& display, float min, float max, FloatAction OnSliderChanged,
                                  bool useTooltip, const std::string& tooltipID)
{
    PhotoModeUIHelper* row = BeginRow(runtimeUI, parent, Name);
    if (!row)
        return;
    row->SetLabel(Name, 0);
    row->SetLabel(display, 1);
    row->SetSlider(value, min, max, OnSliderChanged);
    ShowParts(*row, {.labels = {true, true}, .slider = true});
    m_isSettingValues = false;
    RunInitial(OnSliderChanged, value);
    FinishRow(*row, useTooltip, tooltipID, Name);
}

void PhotoModeUtils::CreateIntSlider(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                     int value, const std::string& display, int min, int max,
                                     FloatAction OnSliderChanged, bool useTooltip, const std::string& tooltipID)
{
    PhotoModeUIHelper* row = BeginRow(runtimeUI, parent, Name);
    if (!row)
        return;
    row->SetLabel(Name, 0);
    row->SetLabel(display, 1);
    row->SetSlider(value, min, max, OnSliderChanged);
    ShowParts(*row, {.labels = {true, true}, .slider = true});
    m_isSettingValues = false;
    RunInitial(OnSliderChanged, static_cast<float>(value));
    FinishRow(*row, useTooltip, tooltipID, Name);
}

void PhotoModeUtils::CreateToggle(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name, bool value,
                                  BoolAction OnValueChanged, bool useTooltip, const std::string& tooltipID)
{
    PhotoModeUIHelper* row = BeginRow(runtimeUI, parent, Name);
    if (!row)
        return;
    row->SetLabel(Name, 0);
    row->SetToggle(value, OnValueChanged);
    ShowParts(*row, {.labels = {true}, .toggle = true});
    m_isSettingValues = false;
    RunInitial(OnValueChanged, value);
    FinishRow(*row, useTooltip, tooltipID, Name);
}

void PhotoModeUtils::CreateTitleHeader(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& headerText,
                                       bool useTooltip, const std::string& tooltipID)
{
    PhotoModeUIHelper* row = BeginRow(runtimeUI, parent, headerText);
    if (!row)
        return;
    row->SetHeaderText(headerText);
    ShowParts(*row, {.header = true});
    m_isSettingValues = false;
    FinishRow(*row, useTooltip, tooltipID, headerText);
}

void PhotoModeUtils::CreateDropdown(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name, int value,
                                    IntAction OnValueChanged, const std::vector<std::string>& options,
                                    bool useTooltip, const std::string& tooltipID)
{
    PhotoModeUIHelper* row = BeginRow(runtimeUI, parent, Name);
    if (!row)
        return;
    row->SetLabel(Name, 0);
    row->SetDropdownOptions(options);
    row->SetDropdown(value, OnValueChanged);
    ShowParts(*row, {.labels = {true}, .dropdown = true});
    m_isSettingValues = false;
    RunInitial(OnValueChanged, value);
    FinishRow(*row, useTooltip, tooltipID, Name);
}

void PhotoModeUtils::CreateDropdown(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name, bool value,
                                    IntAction OnValueChanged, const std::vector<std::string>& options,
                                    bool useTooltip, const std::string& tooltipID)
{
    CreateDropdown(runtimeUI, parent, Name, ConvertBoolToInt(value), std::move(OnValueChanged), options, useTooltip,
                   tooltipID);
}

void PhotoModeUtils::CreateLabel(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                 const std::string& value, bool useTooltip, const std::string& tooltipID)
{
    PhotoModeUIHelper* row = BeginRow(runtimeUI, parent, Name);
    if (!row)
        return;
    row->SetLabel(Name, 0);
    row->SetLabel(value, 1);
    ShowParts(*row, {.labels = {true, true}});
    m_isSettingValues = false;
    FinishRow(*row, useTooltip, tooltipID, Name);
}

void PhotoModeUtils::CreateButton(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                  const std::string& buttonLabel, std::function<void()> OnClicked, bool useTooltip,
                                  const std::string& tooltipID)
{
    PhotoModeUIHelper* row = BeginRow(runtimeUI, parent, Name);
    if (!row)
        return;
    row->SetLabel(Name, 0);
    row->SetButton(buttonLabel, std::move(OnClicked), 0);
    ShowParts(*row, {.labels = {true}, .buttons = {true}});
    m_isSettingValues = false;
    FinishRow(*row, useTooltip, tooltipID, Name);
}

void PhotoModeUtils::CreateColorField(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                      engine::Color currentColor, std::function<void()> OnClicked, bool useTooltip,
                                      const std::string& tooltipID)
{
    PhotoModeUIHelper* row = BeginRow(runtimeUI, parent, Name);
    if (!row)
        return;
    row->SetLabel(Name, 0);
    row->SetColorPreviewImage(currentColor);
    row->SetColorPreviewOnClicked(std::move(OnClicked));
    ShowParts(*row, {.labels = {true}, .color = true});
    m_isSettingValues = false;
    FinishRow(*row, useTooltip, tooltipID, Name);
}

void PhotoModeUtils::CreateBannerImage(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                       const std::vector<PhotoModeImages>& profiles, bool useTooltip,
                                       const std::string& tooltipID)
{
    PhotoModeUIHelper* row = BeginRow(runtimeUI, parent, Name);
    if (!row)
        return;
    const PhotoModeImages* image = GetImageData(Name, profiles);
    if (image)
        row->SetImage(*image);
    ShowParts(*row, {.image = image != nullptr});
    m_isSettingValues = false;
    FinishRow(*row, useTooltip, tooltipID, Name);
}

void PhotoModeUtils::CreateVector(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                  engine::Vector3 value, TextAction onChangedX, TextAction onChangedY,
                                  TextAction onChangedZ, bool useTooltip, const std::string& tooltipID)
{
    PhotoModeUIHelper* row = BeginRow(runtimeUI, parent, Name);
    if (!row)
        return;
    row->SetLabel(Name, 0);
    row->SetVector(value, onChangedX, onChangedY, onChangedZ);
    ShowParts(*row, {.labels = {true}, .vector = true, .vectorMode = RuntimeUIVectorMode::Vector3});
    m_isSettingValues = false;
    RunInitial(onChangedX, FieldNumberText::OneDecimal(value.x));
    RunInitial(onChangedY, FieldNumberText::OneDecimal(value.y));
    RunInitial(onChangedZ, FieldNumberText::OneDecimal(value.z));
    FinishRow(*row, useTooltip, tooltipID, Name);
}

void PhotoModeUtils::CreateVector(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                  engine::Vector2 value, TextAction onChangedX, TextAction onChangedY,
                                  bool useTooltip, const std::string& tooltipID)
{
    PhotoModeUIHelper* row = BeginRow(runtimeUI, parent, Name);
    if (!row)
        return;
    row->SetLabel(Name, 0);
    row->SetVector(value, onChangedX, onChangedY);
    ShowParts(*row, {.labels = {true}, .vector = true, .vectorMode = RuntimeUIVectorMode::Vector2});
    m_isSettingValues = false;
    RunInitial(onChangedX, FieldNumberText::OneDecimal(value.x));
    RunInitial(onChangedY, FieldNumberText::OneDecimal(value.y));
    FinishRow(*row, useTooltip, tooltipID, Name);
}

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
    object->SetActive(true);
    engine::SceneNode& node = object->Node();
    node.SetLocalPosition(engine::Vector3::Zero());
    node.SetLocalScale(engine::Vector3::One());
    node.SetLocalRotation(engine::Quaternion::Identity());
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

void PhotoModeUtils::AddTooptipToObject(engine::SceneObject* uiObject, bool useTooltip, const std::string& tooltipID,
                                        const std::string& alternativeTooltipID)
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
    if (!TooltipManager::Instance() && UIConfiguration::Instance())
        UIConfiguration::Instance()->CreateTooltipManager();
    TooltipManager* manager = TooltipManager::Instance();
    if (!manager)
        return;
    const auto found = manager->GetTooltip(tooltipID.empty() ? alternativeTooltipID : tooltipID);
    if (!found || found->m_text.empty())
        return;
    if (!trigger)
        trigger = uiObject->AddComponent<TooltipTrigger>();
    trigger->m_tooltipHeader = found->m_header;
    trigger->m_tooltipContent = found->m_text;
}

void PhotoModeUtils::RemoveAllChildren(engine::SceneObject* parent, const std::vector<engine::SceneObject*>& exceptions)
{
    if (!parent)
        return;
    std::vector<engine::SceneObject*> doomed;
    for (const auto& child : parent->Children())
        if (std::find(exceptions.begin(), exceptions.end(), child.get()) == exceptions.end())
            doomed.push_back(child.get());
    for (engine::SceneObject* child : doomed)
        parent->GetEngine().Destroy(child);
}

std::string PhotoModeUtils::UpdateWrap(const std::string& str)
{
    constexpr std::size_t length = m_metricsWrapLength;
    std::string wrapped;
    std::size_t s = 0;
    for (int pass = 0; s < str.size() && pass < 8999; ++pass)
    {
        if (s + length >= str.size())
        {
            wrapped += str.substr(s);
            break;
        }
        std::size_t blank = std::string::npos;
        for (std::size_t b = s + length; b > s; --b)
            if (str[b] == ' ')
            {
                blank = b;
                break;
            }
        if (blank != std::string::npos)
        {
            wrapped += str.substr(s, blank - s) + '\n';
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

const PhotoModeImages* PhotoModeUtils::GetImageData(const std::string& name,
                                                    const std::vector<PhotoModeImages>& profiles)
{
    for (const PhotoModeImages& image : profiles)
        if (image.m_name == name)
            return &image;
    return nullptr;
}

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

void PhotoModeUtils::GetAndSetFloatValue(const std::string& value, const FloatAction& setAction,
                                         engine::Vector2 clampMinMax, PhotoModeUIHelper* runtimeUI)
{
    if (!runtimeUI)
        return;
    const std::optional<float> number = FieldNumberText::Parse(value.empty() ? "0" : value);
    if (!number)
        return;
    if (*number < clampMinMax.x || *number > clampMinMax.y)
        runtimeUI->m_isUsingSlider = true; // the clamped value goes back into the input
    if (setAction)
        setAction(std::clamp(*number, clampMinMax.x, clampMinMax.y));
}

std::shared_ptr<PhotoModeProfile> PhotoModeUtils::LoadPhotoModeProfile(
    const std::string& name, const std::vector<std::shared_ptr<PhotoModeProfile>>& profiles)
{
    for (const auto& profile : profiles)
        if (profile && profile->m_name == name)
            return profile;
    return nullptr;
}

std::shared_ptr<PhotoModeProfile> PhotoModeUtils::LoadPhotoModeProfile(
    int idx, const std::vector<std::shared_ptr<PhotoModeProfile>>& profiles)
{
    if (profiles.empty())
        return nullptr;
    const int count = static_cast<int>(profiles.size());
    if (idx < 0 || idx >= count)
    {
        engine::Log::Error("The idx was out of range please provide an id from 0 to " + std::to_string(count - 1));
        return nullptr;
    }
    return profiles[static_cast<std::size_t>(idx)];
}

void PhotoModeUtils::SetNewMinMaxValuesInPhotoMode(const PhotoModeMinAndMaxValues* values)
{
    if (values && LivePhotoMode::Instance())
        LivePhotoMode::Instance()->SetMinMax(values);
}

} // namespace Veldra
