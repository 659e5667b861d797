/*
 * Tests two parts of the photo mode window on hand-built widgets, without opening photo mode. In
 * the first, a tab button goes through the manager, which lights the tab, shows its content area,
 * sets the title and stores the panel's number in the configuration. In the second, a colour row
 * opens the picker, whose sliders feed the colour flow, the values record and the row's swatch.
 * The tabs need one frame to register before they are selected; the colour flow copies the
 * picker's colour when a frame runs.
 */
#include "photomode/ColorPreviewSync.h"
#include "photomode/PhotoModeButtonManager.h"
#include "photomode/PhotoModeColorFlow.h"
#include "photomode/PhotoModeColorPicker.h"
#include "photomode/PhotoModePanelButton.h"
#include "photomode/PhotoModeUIHelper.h"
#include "platform/ui/UiTest.h"
#include "ui/UIConfiguration.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

using namespace engine;
using namespace Veldra;

namespace
{

// The normal colour of a selected tab, and the highlight of selected and unselected tabs alike.
constexpr Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
// The normal colour of a tab that is not selected.
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

/// Seven tab buttons with their content areas, a title text, a manager and a UI configuration.
class PhotoModePanelsTest : public ui_test::UiTest
{
protected:
    PhotoModePanelsTest()
    {
        host = Make("Photo Mode")->AddComponent<PhotoModePanelHost>();
        host->m_selectedPanelTitle = Box("Title", 0, 680, 400, 40)->AddComponent<ui::Text>();
        manager = Make("Buttons")->AddComponent<PhotoModeButtonManager>();
        // The titles, search names, content areas and button slots below are parallel lists in one
        // order. The position is also the panel number stored in the configuration, so Water is 4
        // and Photo Mode 6; a reordering has to be made in all of them.
        const char* titles[] = {"Camera Settings",    "Engine Settings", "Terrain Settings",
                                "Lighting Settings",  "Water Settings",  "Post FX Settings",
                                "Photo Mode Settings"};
        const char* search[] = {"Camera", "Engine", "Terrain", "Lighting", "Water", "Post FX", "Photo Mode"};
        Ref<SceneObject>* areas[] = {
            &host->m_panelTransformSettings.m_camera,   &host->m_panelTransformSettings.m_engine,
            &host->m_panelTransformSettings.m_terrain,  &host->m_panelTransformSettings.m_lighting,
            &host->m_panelTransformSettings.m_water,    &host->m_panelTransformSettings.m_postFX,
            &host->m_panelTransformSettings.m_photoMode};
        Ref<PhotoModePanelButton>* slots[] = {&manager->m_cameraButton,   &manager->m_engineButton,
                                              &manager->m_terrainButton,  &manager->m_lightingButton,
                                              &manager->m_waterButton,    &manager->m_postFXButton,
                                              &manager->m_photoModeButton};
        for (int i = 0; i < 7; ++i)
        {
            SceneObject* tab = Panel(std::string(search[i]) + " Tab", 100.0f * i, 640, 90, 30);
            tab->AddComponent<ui::Button>();
            buttons[i] = tab->AddComponent<PhotoModePanelButton>();
            // The search name is the short form, such as "Water", while the host's list pairs the
            // same button with the full title "Water Settings".
            buttons[i]->m_searchPanelName = search[i];
            *slots[i] = buttons[i];
            *areas[i] = content[i] = Box(std::string(search[i]) + " Content", 0, 0, 600, 600);
            host->m_panelButtons.push_back({titles[i], buttons[i]});
        }
        config = canvasObject->AddComponent<UIConfiguration>();
        config->m_useTooltips = false;
    }
    /// The first frame registers every tab: each finds its button and takes its colours.
    void Register()
    {
        E().Step();
        for (PhotoModePanelButton* b : buttons)
            ASSERT_TRUE(b->m_button);
    }

    // Gives the index of the one visible area, -1 if none is visible, and 99 if there are several.
    // With areas 2 and 5 active the result goes from -1 to 2 and then to 99, which matches no
    // panel and so fails a test that expects one.
    int Shown() const
    {
        int shown = -1;
        for (int i = 0; i < 7; ++i)
            if (content[i]->ActiveSelf())
                shown = shown == -1 ? i : 99;
        return shown;
    }

    PhotoModePanelHost* host = nullptr;
    PhotoModeButtonManager* manager = nullptr;
    UIConfiguration* config = nullptr;
    std::array<PhotoModePanelButton*, 7> buttons{};
    std::array<SceneObject*, 7> content{};
};

} // namespace

TEST_F(PhotoModePanelsTest, SelectingATabLightsItShowsItsPanelAndRemembersIt)
{
    Register();
    // The content areas were not hidden beforehand, so a result of 4 also shows that selecting a
    // panel hides the other six.
    manager->ProcessWaterSelected();
    EXPECT_EQ(Shown(), 4);
    EXPECT_EQ(config->m_startingPanel, 4);
    EXPECT_TRUE(buttons[4]->m_isSet);
    EXPECT_EQ(buttons[4]->m_button->Colors().normal, kYellow);
    EXPECT_EQ(buttons[0]->m_button->Colors().normal, kGrey);
    EXPECT_EQ(host->m_selectedPanelTitle->GetText(), "Water Settings");

    manager->ProcessPhotoModeSelected();
    EXPECT_EQ(Shown(), 6);
    EXPECT_EQ(config->m_startingPanel, 6);
    // The earlier tab has to give up its selected state, or two tabs would be lit at once.
    EXPECT_FALSE(buttons[4]->m_isSet);
}

TEST_F(PhotoModePanelsTest, StartupSelectsTheStoredPanelAndNoneBeyondTheLast)
{
    struct Case
    {
        int stored;
        int shown; // -1: nothing selected, every panel as it was
    };
    Register();
    // Panels run from 0 to 6. The cases are one in the middle, the lowest, which must not be
    // mistaken for "nothing stored", and 7, the first number past the end.
    for (const Case c : {Case{3, 3}, Case{0, 0}, Case{7, -1}})
    {
        SCOPED_TRACE(c.stored);
        // Areas and tabs are cleared for each case, so a panel left over from the case before
        // cannot pass for one that Startup selected.
        for (SceneObject* area : content)
            area->SetActive(false);
        for (PhotoModePanelButton* b : buttons)
            b->m_isSet = false;
        config->m_startingPanel = c.stored;
        manager->Startup();
        EXPECT_EQ(Shown(), c.shown);
        // Startup must not rewrite the stored number, not even when it selects nothing.
        EXPECT_EQ(config->m_startingPanel, c.stored);
    }
}

TEST_F(PhotoModePanelsTest, AMissingButtonSelectsNothing)
{
    Register();
    // Terrain is removed but Camera is selected below: one missing button blocks the whole set,
    // including tabs whose own button is there.
    manager->m_terrainButton.Reset();
    EXPECT_FALSE(manager->ValidateButtons());
    // With the areas hidden first, -1 means that the call showed nothing.
    for (SceneObject* area : content)
        area->SetActive(false);
    manager->ProcessCameraSelected();
    EXPECT_EQ(Shown(), -1);
}

TEST_F(PhotoModePanelsTest, ARegisteredSelectedTabClicksItselfOnce)
{
    int clicks = 0;
    // The listener is added before the first frame and plays the part of the real click handler,
    // which selects the terrain panel. Register is not used, because the step below is itself the
    // registration being tested.
    buttons[2]->Object().GetComponent<ui::Button>()->onClick.AddListener(
        [&]
        {
            ++clicks;
            manager->ProcessTerrainSelected();
        });
    buttons[2]->m_isSet = true;
    E().Step(); // first activation registers every tab
    // Selecting the tab from within its own click must not click it again, which would raise the
    // count above 1.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(buttons[2]->m_button->Colors().highlighted, kYellow);
    // A tab that is not selected has the same highlight; the two states differ in the normal
    // colour alone.
    EXPECT_EQ(buttons[5]->m_button->Colors().highlighted, kYellow);
    EXPECT_EQ(buttons[5]->m_button->Colors().normal, kGrey);
}

namespace
{

/// A picker window with its three sliders and swatches, the controller's colour flow over a
/// values record, and a colour row's swatch.
class PhotoModeColorTest : public ui_test::UiTest
{
protected:
    PhotoModeColorTest()
    {
        SceneObject* window = Box("Color Picker", 0, 0, 300, 300);
        picker = window->AddComponent<PhotoModeColorPicker>();
        picker->m_sliderR = Panel("R", 0, 0, 200, 20, window)->AddComponent<ui::Slider>();
        picker->m_sliderG = Panel("G", 0, 30, 200, 20, window)->AddComponent<ui::Slider>();
        picker->m_sliderB = Panel("B", 0, 60, 200, 20, window)->AddComponent<ui::Slider>();
        picker->m_currentRedColor = Panel("Red", 210, 0, 20, 20, window)->GetComponent<ui::Image>();
        picker->m_currentGreenColor = Panel("Green", 210, 30, 20, 20, window)->GetComponent<ui::Image>();
        picker->m_currentBlueColor = Panel("Blue", 210, 60, 20, 20, window)->GetComponent<ui::Image>();
        picker->m_currentColor = Panel("Current", 0, 100, 50, 50, window)->GetComponent<ui::Image>();
        picker->m_lastColor = Panel("Last", 60, 100, 50, 50, window)->GetComponent<ui::Image>();
        picker->m_selectedNameText = Box("Name", 0, 160, 200, 30, window)->AddComponent<ui::Text>();
        // The window starts hidden, so the tests can tell that opening the picker is what shows
        // it.
        window->SetActive(false);
        flow = Make("Photo Mode")->AddComponent<PhotoModeColorFlow>();
        flow->m_colorPicker = picker;
        // A fresh record stands in for the controller's values; the flow writes the edited colour
        // into it.
        flow->m_values = std::make_shared<PhotoModeValues>();
        rowObject = Box("Sun Color", 0, 400, 600, 40);
        row = rowObject->AddComponent<PhotoModeUIHelper>();
        row->m_labels.emplace_back(Box("Label", 0, 0, 200, 40, rowObject)->AddComponent<ui::Text>());
        // The picker shows this label in brackets as the name of the colour being edited.
        row->m_labels[0]->SetText("Sun Color");
        row->m_colorPreviewButton = Panel("Swatch", 300, 0, 40, 40, rowObject)->AddComponent<ui::Button>();
    }

    PhotoModeColorPicker* picker = nullptr;
    PhotoModeColorFlow* flow = nullptr;
    SceneObject* rowObject = nullptr;
    PhotoModeUIHelper* row = nullptr;
};

} // namespace

TEST_F(PhotoModeColorTest, TheHighlightIsGreyForBlackElseTheColourTimesTwoAndAHalf)
{
    auto* sync = Make("Swatch Sync")->AddComponent<ColorPreviewSync>();
    sync->m_copyColorFrom = picker->m_currentColor;
    sync->m_copyColorTo = row->m_colorPreviewButton;
    // The multiplier of 1.5 comes on top of the colour itself, which makes 2.5 in all.
    EXPECT_FLOAT_EQ(sync->m_highlightedColorMultiplier, 1.5f);
    struct Case
    {
        // In the second case 0.2 becomes 0.5, 0.1 becomes 0.25, and alpha grows as well, from 1 to
        // 2.5, with no limit at 1. Black times 2.5 would still be black and give no visible
        // highlight, so it gets grey.
        Color image, highlight;
    };
    for (const Case& c : {Case{Color::Black(), {0.5f, 0.5f, 0.5f, 1.0f}},
                          Case{{0.2f, 0.1f, 0.0f, 1.0f}, {0.5f, 0.25f, 0.0f, 2.5f}}})
    {
        sync->m_canSync = true;
        picker->m_currentColor->SetColor(c.image);
        sync->Sync();
        const Color h = row->m_colorPreviewButton->Colors().highlighted;
        EXPECT_FLOAT_EQ(h.r, c.highlight.r);
        EXPECT_FLOAT_EQ(h.g, c.highlight.g);
        EXPECT_FLOAT_EQ(h.b, c.highlight.b);
        EXPECT_FLOAT_EQ(h.a, c.highlight.a);
    }
    sync->m_canSync = false;
    // Black would give a highlight with alpha 1 if the sync ran, so an alpha still at 2.5 shows
    // that the previous result was kept.
    picker->m_currentColor->SetColor(Color::Black());
    sync->Sync();
    EXPECT_FLOAT_EQ(row->m_colorPreviewButton->Colors().highlighted.a, 2.5f) << "not syncing: left alone";
}

TEST_F(PhotoModeColorTest, OpeningEditingResettingAndClosingThePicker)
{
    int applied = 0;
    const Color sun{0.8f, 0.6f, 0.4f, 1.0f};
    flow->m_values->m_sunColor = sun;
    // The mode names the field of the record to edit, and the callback counts how often a change
    // is applied.
    flow->OpenColorPicker(row, sun, ColorPickerReferenceMode::SunColor, [&] { ++applied; });
    EXPECT_TRUE(picker->Object().ActiveSelf());
    EXPECT_TRUE(flow->m_updateColorPickerRef);
    EXPECT_EQ(picker->m_selectedNameText->GetText(), "(Sun Color)");
    EXPECT_FLOAT_EQ(picker->m_sliderG->Value(), 0.6f);
    // The swatch beside a slider shows its own channel alone, so green at 0.6 leaves red and blue
    // at 0.
    EXPECT_EQ(picker->m_currentGreenColor->GetColor(), (Color{0.0f, 0.6f, 0.0f, 1.0f}));
    EXPECT_EQ(picker->m_lastColor->GetColor(), sun);
    EXPECT_EQ(applied, 0) << "opening moves the sliders without applying";

    picker->m_sliderR->SetValue(0.1f); // the player drags red
    // The callback runs inside the slider's handler, before a frame passes; the record and the
    // swatch are read after the step that follows.
    EXPECT_EQ(applied, 1);
    E().Step(); // the flow copies the picker's colour into the values and the swatch every frame
    EXPECT_FLOAT_EQ(flow->m_values->m_sunColor.r, 0.1f);
    EXPECT_FLOAT_EQ(row->m_colorPreviewButton->Colors().normal.r, 0.1f);
    EXPECT_FLOAT_EQ(flow->m_values->m_fogColor.r, 0.0f) << "only the edited colour changes";

    // Goes back to the colour the picker was opened with. The record is checked without another
    // step, so the reset must write it directly.
    picker->ResetColorValue();
    EXPECT_EQ(flow->m_values->m_sunColor, sun);
    // A lower bound, because the reset may move several sliders and the exact number of callbacks
    // is not part of the rule.
    EXPECT_GE(applied, 2);

    picker->CloseColorPicker();
    EXPECT_FALSE(picker->Object().ActiveSelf());
    EXPECT_FALSE(flow->m_updateColorPickerRef);

    flow->m_colorPickerRefMode = ColorPickerReferenceMode::DensityAlbedoColor;
    // A copy of the whole record, so a write to any field would be noticed.
    const PhotoModeValues before = *flow->m_values;
    flow->UpdateColorPicker(); // the density volume has no picker field: nothing changes
    EXPECT_EQ(*flow->m_values, before);
    // The callback is empty too, so the call has to give up on the missing row before it shows the
    // window.
    flow->OpenColorPicker(nullptr, sun, ColorPickerReferenceMode::FogColor, nullptr); // no row: nothing
    EXPECT_FALSE(picker->Object().ActiveSelf());
}
