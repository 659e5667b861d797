/*
 * Builds the photo mode screen and its camera in code and offers each as a template made once and
 * then shared. BuildController creates the canvas with the PhotoMode component, then the overlays,
 * settings window, tabs, information panel and colour picker, storing handles to them in PhotoMode
 * and its helpers as it goes. Clicks travel back through handlers that hold a Ref and do nothing
 * once their target is gone. The order matters: the colour flow and the button manager must exist
 * before the builders that connect to them run.
 */
#include "content/photomode/PhotoModeScreen.h"

#include "content/Widgets.h"
#include "content/photomode/PhotoModeTemplates.h"
#include "photomode/PhotoFlyCamera.h"
#include "photomode/PhotoMode.h"
#include "photomode/PhotoModeButtonManager.h"
#include "photomode/PhotoModeColorFlow.h"
#include "photomode/PhotoModeColorPicker.h"
#include "photomode/PhotoModePanelButton.h"
#include "photomode/PhotoModeUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/render/Camera.h"
#include "platform/postfx/PostProcessLayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LinearLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

#include <array>
#include <string>
#include <tuple>

namespace content
{
namespace
{
using engine::SceneObject;
using engine::Vector2;

constexpr engine::Color kPanelColor{0.04f, 0.06f, 0.09f, 0.88f};
constexpr engine::Color kOverlayColor{1.0f, 1.0f, 1.0f, 0.45f};
// The extra 20 units match the width PanelArea takes off, which leaves the column of rows exactly
// kRowWidth wide.
constexpr Vector2 kPanelSize{PhotoModeTemplates::kRowWidth + 20.0f, 710.0f};
constexpr Vector2 kTabSize{200.0f, 40.0f};

// Creates a plain coloured rectangle centred on `position`. It ignores the pointer, so overlays
// and backgrounds do not swallow clicks; callers that need the pointer turn the raycast target on
// again afterwards.
SceneObject* Box(engine::Engine& e, const char* name, SceneObject* parent, Vector2 position, Vector2 size,
                 engine::Color color)
{
    SceneObject* box = e.CreateObject(name, parent);
    engine::RectLayout& rect = box->Node().MakeRect();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    auto* image = box->AddComponent<engine::ui::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return box;
}

// Creates an empty, left-aligned line of small text that ignores the pointer, to be filled in
// later through the returned handle.
engine::ui::Text* InfoText(engine::Engine& e, const char* name, SceneObject* parent, float y)
{
    engine::ui::Text* text = Widgets::Label(e, name, "", parent, {-430.0f, y}, 13);
    text->Object().Node().MakeRect().sizeDelta = {400.0f, 34.0f};
    text->SetAlignment(engine::ui::TextAlignment::Left);
    text->SetRaycastTarget(false);
    return text;
}

/// A panel's column of rows, in the window's content area.
SceneObject* PanelArea(engine::Engine& e, const char* name, SceneObject* window)
{
    SceneObject* area = e.CreateObject(name, window);
    engine::RectLayout& rect = area->Node().MakeRect();
    rect.anchorMin = {0.0f, 0.0f};
    // The top 6 percent of the window is kept for the title. Of the 710 units of height the area
    // spans 667.4, less the 10 taken off below, which leaves 657.4.
    rect.anchorMax = {1.0f, 0.94f};
    rect.sizeDelta = {-20.0f, -10.0f};
    auto* column = area->AddComponent<engine::ui::LinearLayout>();
    column->SetAxis(engine::ui::LayoutAxis::Vertical);
    column->SetSpacing(2.0f);
    // The column sets the width and height of its rows but does not stretch them to fill spare
    // height, so a short panel keeps its rows at their own size.
    column->SetControlChildWidth(true);
    column->SetControlChildHeight(true);
    column->SetForceExpandHeight(false);
    return area;
}

void BuildOverlays(engine::Engine& e, SceneObject* root, Veldra::PhotoMode& photoMode)
{
    // An object without a picture of its own groups the two bars, so PhotoMode needs a single
    // handle for the whole cross.
    SceneObject* reticule = e.CreateObject("Reticule", root);
    reticule->Node().MakeRect().sizeDelta = {40.0f, 40.0f};
    Box(e, "Horizontal", reticule, {0.0f, 0.0f}, {40.0f, 2.0f}, kOverlayColor);
    Box(e, "Vertical", reticule, {0.0f, 0.0f}, {2.0f, 40.0f}, kOverlayColor);
    photoMode.m_reticule = reticule;

    SceneObject* grid = e.CreateObject("Rule Of Thirds", root);
    engine::RectLayout& rect = grid->Node().MakeRect();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    // A sixth of the reference screen either side of its centre divides it in thirds.
    for (float sixth : {-1.0f / 6.0f, 1.0f / 6.0f})
    {
        // With a 1280 by 720 reference, the columns stand at -213.3 and 213.3 and the rows at -120
        // and 120, giving cells of about 426.7 by 240.
        Box(e, "Column", grid, {1280.0f * sixth, 0.0f}, {2.0f, 720.0f}, kOverlayColor);
        Box(e, "Row", grid, {0.0f, 720.0f * sixth}, {1280.0f, 2.0f}, kOverlayColor);
    }
    photoMode.m_ruleOfThirds = grid;
}

void BuildInformation(engine::Engine& e, SceneObject* root, Veldra::PhotoMode& photoMode)
{
    SceneObject* info = Box(e, "System Information", root, {-430.0f, -226.0f}, {420.0f, 268.0f}, kPanelColor);
    // Eight lines start at 116 and step down by 33, so the last sits at -115 and the block is
    // nearly centred in the 268 units of the panel.
    float y = 116.0f;
    // Each call makes one line and moves y down for the next, so the order of the calls below is
    // the order on screen.
    auto next = [&](const char* name)
    {
        engine::ui::Text* text = InfoText(e, name, info, y);
        // InfoText sets x to -430, which is the panel's own offset from the root. The text is a
        // child of the panel, so x goes back to 0 to centre its 400 units in the panel's 420.
        text->Object().Node().MakeRect().anchoredPosition.x = 0.0f;
        y -= 33.0f;
        return text;
    };
    photoMode.m_fpsText = next("FPS");
    photoMode.m_engineVersionText = next("Version");
    photoMode.m_OSText = next("OS");
    photoMode.m_deviceText = next("Device");
    photoMode.m_systemText = next("System");
    photoMode.m_gpuText = next("GPU");
    photoMode.m_gpuCapabilitiesText = next("GPU Capabilities");
    photoMode.m_screenInfoText = next("Screen");
}

void BuildTabs(engine::Engine& e, SceneObject* root, Veldra::PhotoMode& photoMode,
               Veldra::PhotoModeButtonManager& manager)
{
    using Manager = Veldra::PhotoModeButtonManager;
    // Each entry ties a title to the manager method a click calls and to the manager field that
    // keeps the tab. Pointers to members let one loop build all the tabs.
    const struct
    {
        const char* title;
        void (Manager::*select)();
        engine::Ref<Veldra::PhotoModePanelButton> Manager::*button;
    } tabs[] = {
        {"Camera", &Manager::ProcessCameraSelected, &Manager::m_cameraButton},
        {"Quality", &Manager::ProcessEngineSelected, &Manager::m_engineButton},
        {"Terrain", &Manager::ProcessTerrainSelected, &Manager::m_terrainButton},
        {"Lighting", &Manager::ProcessLightingSelected, &Manager::m_lightingButton},
        {"Water", &Manager::ProcessWaterSelected, &Manager::m_waterButton},
        {"Effects", &Manager::ProcessPostFXSelected, &Manager::m_postFXButton},
        {"Photo Mode", &Manager::ProcessPhotoModeSelected, &Manager::m_photoModeButton},
    };
    const engine::Ref<Manager> ref(&manager);
    float y = 300.0f;
    for (std::size_t i = 0; i < std::size(tabs); ++i)
    {
        // The method pointer is copied into the handler because the table is a local that ends
        // with this function, long before a click.
        const auto select = tabs[i].select;
        engine::ui::Button* button = Widgets::Button(e, tabs[i].title, root, {-530.0f, y},
                                                     [ref, select]
                                                     {
                                                         if (Manager* live = ref.Get())
                                                             (live->*select)();
                                                     });
        // The tabs are 40 units high and 46 apart, so a gap of 6 remains between neighbours.
        button->Object().Node().MakeRect().sizeDelta = kTabSize;
        auto* tab = button->Object().AddComponent<Veldra::PhotoModePanelButton>();
        tab->m_button = button;
        tab->m_photoMode = &photoMode;
        // The tab is recorded twice: in the manager's own field for it, and under its title in
        // PhotoMode's list, which therefore follows the order of the table.
        manager.*(tabs[i].button) = tab;
        photoMode.m_panelButtons.push_back({tabs[i].title, tab});
        y -= 46.0f;
    }
}

// Builds one colour channel as a track with a fill and a swatch beside it. The slider is the
// return value and the swatch comes back through the reference parameter, overwriting what it
// held.
engine::ui::Slider* ChannelSlider(engine::Engine& e, const char* name, SceneObject* parent, float y,
                                  engine::ui::Image*& swatch)
{
    SceneObject* track = Box(e, name, parent, {-20.0f, y}, {220.0f, 22.0f}, {0.2f, 0.2f, 0.22f, 1.0f});
    // Box makes pictures that ignore the pointer, but the slider sits on this one and has to be
    // draggable.
    track->GetComponent<engine::ui::Image>()->SetRaycastTarget(true);
    SceneObject* fill = e.CreateObject("Fill", track);
    fill->Node().MakeRect();
    fill->AddComponent<engine::ui::Image>()->SetColor({0.6f, 0.6f, 0.6f, 1.0f});
    auto* slider = track->AddComponent<engine::ui::Slider>();
    slider->SetFillRect(fill);
    slider->SetMinValue(0.0f);
    // The range 0 to 1 is that of a colour channel, so the value needs no scaling.
    slider->SetMaxValue(1.0f);
    swatch = Box(e, "Swatch", parent, {125.0f, y}, {32.0f, 22.0f}, engine::Color::Black())
                 ->GetComponent<engine::ui::Image>();
    return slider;
}

/// The colour picker the colour rows open: red, green and blue sliders, the new and the old
/// colour, and buttons to take the old one back or close.
void BuildColorPicker(engine::Engine& e, SceneObject* root, Veldra::PhotoMode& photoMode)
{
    SceneObject* window = Box(e, "Color Picker", root, {-80.0f, 120.0f}, {320.0f, 260.0f}, kPanelColor);
    // The window takes the pointer itself, so a click between its controls does not fall through
    // to what lies behind it.
    window->GetComponent<engine::ui::Image>()->SetRaycastTarget(true);
    auto* picker = window->AddComponent<Veldra::PhotoModeColorPicker>();
    Widgets::Label(e, "Title", "Color Picker", window, {0.0f, 105.0f}, 20);
    picker->m_selectedNameText = Widgets::Label(e, "Selected", "", window, {0.0f, 80.0f}, 16);
    // One variable receives the swatch of every channel in turn, so each must be stored in the
    // picker before the next ChannelSlider call replaces it.
    engine::ui::Image* swatch = nullptr;
    picker->m_sliderR = ChannelSlider(e, "Red", window, 45.0f, swatch);
    picker->m_currentRedColor = swatch;
    picker->m_sliderG = ChannelSlider(e, "Green", window, 10.0f, swatch);
    picker->m_currentGreenColor = swatch;
    picker->m_sliderB = ChannelSlider(e, "Blue", window, -25.0f, swatch);
    picker->m_currentBlueColor = swatch;
    picker->m_currentColor = Box(e, "New", window, {-60.0f, -65.0f}, {90.0f, 30.0f}, engine::Color::White())
                                 ->GetComponent<engine::ui::Image>();
    picker->m_lastColor = Box(e, "Old", window, {60.0f, -65.0f}, {90.0f, 30.0f}, engine::Color::White())
                              ->GetComponent<engine::ui::Image>();
    // The picker and the colour flow point at each other: this is one direction, and the end of
    // the function sets the other. The flow must already be on `photoMode` when this runs.
    picker->m_photoMode = photoMode.m_colorFlow;
    const engine::Ref<Veldra::PhotoModeColorPicker> ref(picker);
    for (const auto& [label, x, reset] :
         {std::tuple{"Reset", -75.0f, true}, std::tuple{"Done", 75.0f, false}})
    {
        // A lambda cannot capture a structured binding before C++20, hence the copy into an
        // ordinary variable.
        const bool takeOld = reset;
        engine::ui::Button* button =
            Widgets::Button(e, label, window, {x, -105.0f},
                            [ref, takeOld]
                            {
                                if (Veldra::PhotoModeColorPicker* live = ref.Get())
                                    takeOld ? live->ResetColorValue() : live->CloseColorPicker();
                            });
        button->Object().Node().MakeRect().sizeDelta = {130.0f, 36.0f};
    }
    if (Veldra::PhotoModeColorFlow* flow = photoMode.m_colorFlow.Get())
        flow->m_colorPicker = picker;
}

// Builds the whole screen under one canvas root and returns that root. Helpers receive the
// PhotoMode component by reference and fill in its fields, so it is created first.
SceneObject* BuildController(engine::Engine& e)
{
    SceneObject* root = Widgets::Canvas(e, PhotoModeScreen::kRoot, nullptr, 20);
    auto* photoMode = root->AddComponent<Veldra::PhotoMode>();
    photoMode->m_colorFlow = root->AddComponent<Veldra::PhotoModeColorFlow>();
    // Each controller built gets a profile of its own, so changes made to it are not shared with
    // another instance.
    photoMode->m_photoModeProfile = std::make_shared<Veldra::PhotoModeProfile>("Photo Mode Profile");
    // Despite the field's name, what is stored here is the camera's template, not a camera already
    // in the scene.
    photoMode->m_spawnedCamera = PhotoModeScreen::CameraTemplate();
    Veldra::PhotoModeUtils::m_runtimeUITemplate = PhotoModeTemplates::Row();
    BuildOverlays(e, root, *photoMode);
    // The game's player is its truck: frozen, its controller (engine, wheels, fuel) off, while photo mode is
    // open.
    if (SceneObject* vehicle = e.FindWithTag("Vehicle"))
    {
        // The tag may sit on a child, so the root of the vehicle's tree is taken as the player and
        // searched for the controller. With no tagged object, both fields stay as they were.
        photoMode->m_player = &vehicle->Root();
        photoMode->m_playerController = vehicle->Root().GetComponent<engine::vehicle::VehicleController>();
    }

    SceneObject* window = Box(e, "Settings Window", root, {300.0f, 0.0f}, kPanelSize, kPanelColor);
    window->GetComponent<engine::ui::Image>()->SetRaycastTarget(true);
    // The title starts empty and is reached through m_selectedPanelTitle. Its y is 355 - 22 = 333,
    // inside the strip that PanelArea leaves free at the top.
    engine::ui::Text* title =
        Widgets::Label(e, "Panel Title", "", window, {0.0f, kPanelSize.y * 0.5f - 22.0f}, 24);
    photoMode->m_selectedPanelTitle = title;
    Veldra::PhotoModePanelTransformSettings& panels = photoMode->m_panelTransformSettings;
    // All seven areas fill the same part of the window, so they overlap and are meant to be shown
    // one at a time. Their order is that of the tabs, and the assignments below rely on it by
    // index.
    const std::array<SceneObject*, 7> areas{
        PanelArea(e, "Camera Settings", window),    PanelArea(e, "Engine Settings", window),
        PanelArea(e, "Terrain Settings", window),   PanelArea(e, "Lighting Settings", window),
        PanelArea(e, "Water Settings", window),     PanelArea(e, "Post FX Settings", window),
        PanelArea(e, "Photo Mode Settings", window)};
    panels.m_camera = areas[0];
    panels.m_engine = areas[1];
    panels.m_terrain = areas[2];
    panels.m_lighting = areas[3];
    panels.m_water = areas[4];
    panels.m_postFX = areas[5];
    panels.m_photoMode = areas[6];
    // The streaming rows join the terrain panel.
    photoMode->m_streamingSettingsArea = areas[2];

    auto* manager = root->AddComponent<Veldra::PhotoModeButtonManager>();
    // The manager needs its link to PhotoMode, and must itself exist, before BuildTabs stores the
    // tabs in it.
    manager->m_photoMode = photoMode;
    BuildTabs(e, root, *photoMode, *manager);
    BuildInformation(e, root, *photoMode);
    BuildColorPicker(e, root, *photoMode);
    // The hint fits between the Close button, centred at -34, and the information panel, whose top
    // edge is at -92.
    photoMode->m_screenshotText = Widgets::Label(e, "Screenshot Hint", "", root, {-530.0f, -73.0f}, 16);

    const engine::Ref<Veldra::PhotoMode> ref(photoMode);
    // The seven tabs take 46 units each from 300 down, so an eighth would sit at -22; another 12
    // puts Close at -34, slightly apart from them.
    engine::ui::Button* close = Widgets::Button(e, "Close", root, {-530.0f, 300.0f - 46.0f * 7.0f - 12.0f},
                                                [ref]
                                                {
                                                    if (Veldra::PhotoMode* live = ref.Get())
                                                        live->ClosePhotoMode();
                                                });
    close->Object().Node().MakeRect().sizeDelta = kTabSize;
    return root;
}

// Builds the photo camera as an object without a parent, so it does not depend on the screen's
// canvas.
SceneObject* BuildCamera(engine::Engine& e)
{
    SceneObject* object = e.CreateObject(PhotoModeScreen::kCamera);
    object->SetTag("MainCamera");
    object->AddComponent<engine::Camera>()->SetFarClipPlane(2000.0f);
    // Image effects are there for the rows to switch on; with all of them off it costs nothing.
    object->AddComponent<engine::PostProcessLayer>()->SetToneMapper(engine::ToneMapper::None);
    // The listener shares the object with the camera, so sound is heard from where the photo
    // camera is.
    object->AddComponent<engine::AudioListener>();
    object->AddComponent<Veldra::PhotoFlyCamera>();
    return object;
}
} // namespace

// The static is set up on the first call, and later calls return another shared pointer to the
// same template.
std::shared_ptr<const engine::Template> PhotoModeScreen::Template()
{
    static const auto kTemplate = engine::MakeTemplate(kRoot, BuildController);
    return kTemplate;
}

// BuildController also calls this, to give PhotoMode the template for its camera.
std::shared_ptr<const engine::Template> PhotoModeScreen::CameraTemplate()
{
    static const auto kTemplate = engine::MakeTemplate(kCamera, BuildCamera);
    return kTemplate;
}

} // namespace content
