#pragma once

#include "photomode/PhotoModeImages.h"
#include "photomode/PhotoModeMinAndMaxValues.h"
#include "photomode/PhotoModeProfile.h"
#include "photomode/PhotoModeUIHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace Veldra
{

/// Builds photo mode's setting rows from the one row template, and the small helpers around them.
/// Every builder replaces the row held in `runtimeUI` (destroying the old one), shows only the
/// parts it needs, runs its callback once with the initial value so the caller stores and applies
/// it, attaches the row's tooltip and lists the row among the current rows.
class PhotoModeUtils
{
public:
    PhotoModeUtils() = delete;

    using RowRef = engine::Ref<PhotoModeUIHelper>;

    /// True while a row is being built: callbacks that fire then are the builder's own.
    inline static bool m_isSettingValues = false;
    /// The row template; set by the photo mode controller before anything is built.
    inline static std::shared_ptr<const engine::Template> m_runtimeUITemplate;
    inline static const std::string m_floatFormat = "N1";
    inline static const std::string m_floatFormatDecimals = "N4";
    static constexpr int m_metricsWrapLength = 68;

    static void CreateField(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                            const std::string& value, TextAction OnInputChanged, bool useTooltip = true,
                            const std::string& tooltipID = "");
    static void CreateSlider(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                             float value, float min, float max, FloatAction OnSliderChanged,
                             TextAction OnInputChanged, bool useTooltip = true,
                             const std::string& tooltipID = "");
    static void CreateIntSlider(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                int value, int min, int max, FloatAction OnSliderChanged,
                                TextAction OnInputChanged, bool useTooltip = true,
                                const std::string& tooltipID = "");
    /// A slider whose value is shown as `display` in label 1 instead of an input.
    static void CreateSlider(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                             float value, const std::string& display, float min, float max,
                             FloatAction OnSliderChanged, bool useTooltip = true,
                             const std::string& tooltipID = "");
    static void CreateIntSlider(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                int value, const std::string& display, int min, int max,
                                FloatAction OnSliderChanged, bool useTooltip = true,
                                const std::string& tooltipID = "");
    static void CreateToggle(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                             bool value, BoolAction OnValueChanged, bool useTooltip = true,
                             const std::string& tooltipID = "");
    static void CreateTitleHeader(RowRef& runtimeUI, engine::SceneObject* parent,
                                  const std::string& headerText, bool useTooltip = true,
                                  const std::string& tooltipID = "");
    static void CreateDropdown(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                               int value, IntAction OnValueChanged, const std::vector<std::string>& options,
                               bool useTooltip = true, const std::string& tooltipID = "");
    /// A dropdown over a bool: option 1 is true.
    static void CreateDropdown(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                               bool value, IntAction OnValueChanged, const std::vector<std::string>& options,
                               bool useTooltip = true, const std::string& tooltipID = "");
    static void CreateLabel(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                            const std::string& value, bool useTooltip = true,
                            const std::string& tooltipID = "");
    static void CreateButton(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                             const std::string& buttonLabel, std::function<void()> OnClicked,
                             bool useTooltip = true, const std::string& tooltipID = "");
    static void CreateColorField(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                 engine::Color currentColor, std::function<void()> OnClicked,
                                 bool useTooltip = true, const std::string& tooltipID = "");
    static void CreateBannerImage(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                                  const std::vector<PhotoModeImages>& profiles, bool useTooltip = true,
                                  const std::string& tooltipID = "");
    static void CreateVector(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                             engine::Vector3 value, TextAction onChangedX, TextAction onChangedY,
                             TextAction onChangedZ, bool useTooltip = true,
                             const std::string& tooltipID = "");
    static void CreateVector(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                             engine::Vector2 value, TextAction onChangedX, TextAction onChangedY,
                             bool useTooltip = true, const std::string& tooltipID = "");

    /// A copy of `tmpl` named `Name` under `parent`, active, at the parent's origin with unit scale
    /// and no turn, taking the parent's anchors when both are rectangles; null when it fails.
    template <class T>
    static T* CreateChild(const engine::Template* tmpl, const std::string& Name, engine::SceneObject* parent)
    {
        engine::SceneObject* object = CreateChildObject(tmpl, Name, parent);
        return object ? object->GetComponent<T>() : nullptr;
    }
    static engine::SceneObject* CreateChildObject(const engine::Template* tmpl, const std::string& Name,
                                                  engine::SceneObject* parent);
    /// Attaches the tooltip `tooltipID` (the row name `alternativeTooltipID` when empty) to the
    /// object, or removes its tooltip when `useTooltip` is off.
    static void AddTooptipToObject(engine::SceneObject* uiObject, bool useTooltip,
                                   const std::string& tooltipID, const std::string& alternativeTooltipID);
    /// Destroys every child of `parent` but those in `exceptions`.
    static void RemoveAllChildren(engine::SceneObject* parent,
                                  const std::vector<engine::SceneObject*>& exceptions);
    /// The text broken into lines of at most 68 characters, at the last blank where there is one.
    static std::string UpdateWrap(const std::string& str);
    static int ConvertBoolToInt(bool value) { return value ? 1 : 0; }
    static bool ConvertIntToBool(int value) { return value != 0; }
    static const PhotoModeImages* GetImageData(const std::string& name,
                                               const std::vector<PhotoModeImages>& profiles);
    /// Writes a value back into a row: the slider moves, and the input is rewritten only when the
    /// row asked for it (slider used, value clamped); the request is then cleared.
    static void SetSliderValue(PhotoModeUIHelper* runtimeUI, float value);
    static void SetIsUsingSliderValue(PhotoModeUIHelper* runtimeUI, bool value);
    /// Applies a number typed into a row, clamped to `clampMinMax`; an empty text is 0 and
    /// anything that is not a number changes nothing.
    static void GetAndSetFloatValue(const std::string& value, const FloatAction& setAction,
                                    engine::Vector2 clampMinMax, PhotoModeUIHelper* runtimeUI);
    static std::shared_ptr<PhotoModeProfile>
    LoadPhotoModeProfile(const std::string& name,
                         const std::vector<std::shared_ptr<PhotoModeProfile>>& profiles);
    static std::shared_ptr<PhotoModeProfile>
    LoadPhotoModeProfile(int idx, const std::vector<std::shared_ptr<PhotoModeProfile>>& profiles);
    static void SetNewMinMaxValuesInPhotoMode(const PhotoModeMinAndMaxValues* values);

private:
    struct Parts
    {
        std::vector<bool> labels{false};
        std::vector<bool> inputs{false};
        std::vector<bool> buttons{false};
        bool slider = false, toggle = false, dropdown = false, image = false, header = false, color = false;
        bool vector = false;
        RuntimeUIVectorMode vectorMode = RuntimeUIVectorMode::Vector3;
    };
    /// Every build: the old row goes and a new one comes from the template, named and labelled;
    /// `configure` sets its parts, only `parts` stay shown; then the initial call, the tooltip,
    /// and the row among the current rows.
    static void BuildRow(RowRef& runtimeUI, engine::SceneObject* parent, const std::string& Name,
                         const Parts& parts, const std::function<void(PhotoModeUIHelper&)>& configure,
                         const std::function<void()>& initial, bool useTooltip, const std::string& tooltipID);
    static PhotoModeUIHelper* BeginRow(RowRef& runtimeUI, engine::SceneObject* parent,
                                       const std::string& Name);
    static void ShowParts(PhotoModeUIHelper& row, const Parts& parts);
};

} // namespace Veldra
