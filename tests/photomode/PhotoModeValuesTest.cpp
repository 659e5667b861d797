/*
 * Checks the record of photo mode settings and what moves it about: defaults, option lists,
 * loading, saving, resetting, bounds, number text and the choice made when photo mode opens. Much
 * of the outcome depends on static hooks for the active pipeline, the scene's lighting selection
 * and the live photo mode, which a test sets before the call it examines. Values pass between a
 * current record and a stored one by Load and Save, which leave certain fields out, so expected
 * records are built by copying one side and then correcting those fields.
 */
#include "photomode/PhotoModeValues.h"

#include "photomode/ActivePipeline.h"
#include "photomode/FieldNumberText.h"
#include "photomode/LivePhotoMode.h"
#include "photomode/PhotoModeMinAndMaxValues.h"
#include "photomode/PhotoModeValueFields.h"
#include "photomode/SavedValuesAtOpening.h"
#include "photomode/SceneProfileLink.h"
#include "photomode/VeldraAPI.h"
#include "platform/engine/PlayerLocale.h"

#include <gtest/gtest.h>
#include <locale>
#include <memory>
#include <string>

using namespace Veldra;

namespace
{

// Reports a fixed lighting index in place of a scene profile. It is registered by address, so it
// has to stay alive until the hook is changed or cleared.
struct FixedLighting : SceneLightingSelection
{
    explicit FixedLighting(int index) : index(index) {}
    int SelectedLightingProfileIndex() const override { return index; }
    int index;
};

/// Clears every static hook photo mode reads, before and after each test.
class PhotoModeValuesTest : public ::testing::Test
{
protected:
    // Tests register the addresses of their own local objects. Clearing afterwards keeps those
    // from reaching the next test, and clearing before covers hooks set elsewhere.
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        ActivePipeline::Override(std::nullopt);
        SceneProfileLink::Register(nullptr);
        LivePhotoMode::Register(nullptr);
    }
};

/// A record whose every field differs from the defaults.
PhotoModeValues Changed()
{
    PhotoModeValues v;
    // The first field to reach the last branch moves by 8, the next by 9 and so on. Two fields
    // with the same default thus end up different, and a mix-up between them is noticed.
    int n = 1;
    ForEachPhotoModeValue(v,
                          [&](const char*, auto& field)
                          {
                              using T = std::decay_t<decltype(field)>;
                              // Bools need their own branch: adding a number and casting back
                              // would give true whatever the start, so a field that is true by
                              // default would not change.
                              if constexpr (std::is_same_v<T, bool>)
                                  field = !field;
                              else if constexpr (std::is_same_v<T, engine::FogMode>)
                                  field = engine::FogMode::Linear;
                              else if constexpr (std::is_same_v<T, engine::Color>)
                                  field = {0.25f, 0.5f, 0.75f, 0.5f};
                              else
                                  field = static_cast<T>(field + 7 + n++);
                          });
    return v;
}

} // namespace

TEST_F(PhotoModeValuesTest, DefaultsFollowTheTable)
{
    const PhotoModeValues v;
    // The value -1 stands for no lighting profile selected; saving relies on it as well.
    EXPECT_EQ(v.m_selectedVeldraLightingProfile, -1);
    EXPECT_EQ(v.m_screenshotImageFormat, 2);
    EXPECT_EQ(v.m_fogMode, engine::FogMode::Exponential);
    EXPECT_FLOAT_EQ(v.m_veldraWindSpeed, 0.35f);
    EXPECT_FLOAT_EQ(v.m_postFXExposure, 13.5f);
    EXPECT_EQ(v.m_densityVolumeAlbedoColor, engine::Color::White());
    EXPECT_EQ(v.m_skyboxTint, engine::Color::Black());
    EXPECT_EQ(v.m_densityVolumeTilingResolution, 3);
    int fields = 0;
    std::string first, last;
    ForEachPhotoModeValue(v,
                          [&](const char* name, const auto&)
                          {
                              // The counter is compared before it goes up, so only the first visit
                              // stores its name here, while the name below is overwritten until
                              // the last visit.
                              if (fields++ == 0)
                                  first = name;
                              last = name;
                          });
    // A field added to or removed from the visitor changes this number. Together with the first
    // and last names it guards the extent of the visit.
    EXPECT_EQ(fields, 93);
    EXPECT_EQ(first, "m_isUsingVeldraLighting");
    EXPECT_EQ(last, "m_cameraCellSubdivision");
}

TEST_F(PhotoModeValuesTest, OptionListsFollowThePipeline)
{
    using R = EnvironmentRenderer;
    struct Case
    {
        R pipeline;
        std::vector<std::string> antiAliasing, dofModes, cascades;
    };
    // The position in a list carries meaning: index 2 of the anti-aliasing list is SMAA for the
    // built-in and universal pipelines but TAA for high definition. The same number therefore
    // means different things under different pipelines, and Lightweight offers no anti-aliasing
    // entries at all.
    const Case cases[] = {
        {R::BuiltIn,
         {"None", "FXAA", "SMAA", "TAA"},
         {"None", "Physical Camera", "Manual"},
         {"None", "Two Cascade", "Four Cascade"}},
        {R::Universal,
         {"None", "FXAA", "SMAA"},
         {"None", "Gaussian", "Bokeh"},
         {"One Cascade", "Two Cascade", "Three Cascade", "Four Cascade"}},
        {R::HighDefinition,
         {"None", "FXAA", "TAA", "SMAA"},
         {"None", "Physical Camera", "Manual"},
         {"One Cascade", "Two Cascade", "Three Cascade", "Four Cascade"}},
        {R::Lightweight,
         {},
         {"None", "Physical Camera", "Manual"},
         {"One Cascade", "Two Cascade", "Three Cascade", "Four Cascade"}},
    };
    for (const Case& c : cases)
    {
        // The lists come from static functions without a pipeline argument, so the override must
        // be set before they are asked.
        ActivePipeline::Override(c.pipeline);
        SCOPED_TRACE(static_cast<int>(c.pipeline));
        EXPECT_EQ(PhotoModeValues::GetAntiAliasingOptions(), c.antiAliasing);
        EXPECT_EQ(PhotoModeValues::GetDOFModeOptions(), c.dofModes);
        EXPECT_EQ(PhotoModeValues::GetShadowCascadeOptions(), c.cascades);
    }
    // These are checked once, with the last pipeline of the loop still set.
    EXPECT_EQ(PhotoModeValues::GetScreenResolutionOptions().size(), 10u);
    EXPECT_EQ(PhotoModeValues::GetScreenshotFormatOptions()[2], "PNG");
    EXPECT_EQ(PhotoModeValues::GetDensityVolumeEffectTypeOptions()[1], "Light Haze");
    EXPECT_EQ(PhotoModeValues::GetDensityVolumeTilingResolutionOptions()[3], "High");
    EXPECT_EQ(PhotoModeValues::GetKernelSizeOptions()[1], "Medium");
}

TEST_F(PhotoModeValuesTest, LoadTakesEverythingButTheMaximumBlurRadius)
{
    PhotoModeValues target;
    // A value set on the target alone, so the comparison shows whether Load left it there.
    target.m_dofMaxRadiusBlur = 1.25f;
    const PhotoModeValues source = Changed();
    target.Load(&source);
    PhotoModeValues expected = source;
    expected.m_dofMaxRadiusBlur = 1.25f;
    EXPECT_EQ(target, expected);

    target.Load(nullptr); // a missing record changes nothing
    EXPECT_EQ(target, expected);
}

// Save writes what Load restores, so the blur size and exposure mode saved are the ones that come
// back; only the maximum blur radius stays the target's.
TEST_F(PhotoModeValuesTest, SaveWritesEverythingLoadRestores)
{
    PhotoModeValues current = Changed();
    PhotoModeValues stored;
    stored.m_dofMaxRadiusBlur = 0.75f;
    current.Save(&stored);
    EXPECT_EQ(stored.m_postFXExposureMode, current.m_postFXExposureMode);
    EXPECT_EQ(stored.m_dofKernelSize, current.m_dofKernelSize);
    EXPECT_FLOAT_EQ(stored.m_dofMaxRadiusBlur, 0.75f);

    PhotoModeValues reopened;
    reopened.Load(&stored);
    PhotoModeValues expected = current;
    // With no scene profile registered, Save stores no lighting selection. Changed() had altered
    // both fields, so they have to be put back to false and -1 here.
    expected.m_isUsingVeldraLighting = false;
    expected.m_selectedVeldraLightingProfile = -1;
    // The radius is left out twice: Save keeps the 0.75 of the stored record, and Load then keeps
    // the default of the reopened one.
    expected.m_dofMaxRadiusBlur = reopened.m_dofMaxRadiusBlur;
    EXPECT_EQ(reopened, expected);

    current.Save(nullptr); // nothing to write into
}

TEST_F(PhotoModeValuesTest, SaveTakesTheLightingSelectionFromTheSceneProfile)
{
    struct Case
    {
        const char* what;
        // No value means that no scene profile is registered, which is not the same as a
        // registered one with nothing selected, shown by a negative index.
        std::optional<int> sceneSelection;
        bool expectUsing;
        int expectIndex;
        bool sourceChanged; // the saving record takes the selection too
    };
    // A selection of -3 is stored as -1, so a negative index is not passed on as it is. Index 2 is
    // stored unchanged and switches the lighting flag on.
    const Case cases[] = {
        {"no scene profile", std::nullopt, false, -1, false},
        {"profile 2 selected", 2, true, 2, true},
        {"none selected", -3, false, -1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Declared outside the if, so that the object lives through the Save call that asks it for
        // the index.
        std::optional<FixedLighting> lighting;
        if (c.sceneSelection)
            lighting.emplace(*c.sceneSelection);
        SceneProfileLink::Register(lighting ? &*lighting : nullptr);
        PhotoModeValues current;
        // Starting from true and 5, which no case expects in the stored record, shows that the
        // selection comes from the scene and not from the saving record.
        current.m_isUsingVeldraLighting = true;
        current.m_selectedVeldraLightingProfile = 5;
        PhotoModeValues stored;
        current.Save(&stored);
        EXPECT_EQ(stored.m_isUsingVeldraLighting, c.expectUsing);
        EXPECT_EQ(stored.m_selectedVeldraLightingProfile, c.expectIndex);
        EXPECT_EQ(current.m_selectedVeldraLightingProfile, c.sourceChanged ? c.expectIndex : 5);
        // Unregisters before the local object is destroyed at the end of the pass.
        SceneProfileLink::Register(nullptr);
    }
}

TEST_F(PhotoModeValuesTest, ResetSetsTheExposureByPipelineAndKeepsTheBlurRadius)
{
    EXPECT_FLOAT_EQ(PhotoModeValues{}.m_postFXExposure, 13.5f);
    // A new record has exposure 13.5 under any pipeline. Reset keeps that for high definition only
    // and sets 0 for the other two.
    for (auto [pipeline, exposure] :
         {std::pair{EnvironmentRenderer::BuiltIn, 0.0f}, std::pair{EnvironmentRenderer::Universal, 0.0f},
          std::pair{EnvironmentRenderer::HighDefinition, 13.5f}})
    {
        ActivePipeline::Override(pipeline);
        PhotoModeValues v = Changed();
        // Set apart from the default, so that the comparison shows Reset leaving it alone.
        v.m_dofMaxRadiusBlur = 1.4f;
        v.Reset();
        PhotoModeValues expected;
        expected.m_postFXExposure = exposure;
        expected.m_dofMaxRadiusBlur = 1.4f;
        EXPECT_EQ(v, expected) << static_cast<int>(pipeline);
    }
}

TEST_F(PhotoModeValuesTest, ProfileResetReturnsToNeverSaved)
{
    PhotoModeProfile profile;
    *profile.m_profile = Changed();
    profile.m_everBeenSaved = true;
    profile.Reset();
    EXPECT_FALSE(profile.m_everBeenSaved);
    EXPECT_FLOAT_EQ(profile.m_profile->m_fieldOfView, 60.0f);

    // Handing the profile the record it already holds must keep that same record.
    const auto same = profile.Profile();
    profile.Profile(same);
    EXPECT_EQ(profile.Profile(), same);
    // Flags reads through the current values: the changed flag comes back false and the untouched
    // one true. Once the values are gone, the first is true again.
    profile.m_profile->m_showRuleOfThirds = false;
    EXPECT_FALSE(profile.Flags().m_showRuleOfThirds);
    EXPECT_TRUE(profile.Flags().m_showReticle);
    profile.m_profile.reset();
    EXPECT_TRUE(profile.Flags().m_showRuleOfThirds) << "no values: the defaults";
    profile.m_everBeenSaved = true;
    profile.Reset(); // without values there is nothing to reset
    EXPECT_TRUE(profile.m_everBeenSaved);
}

TEST_F(PhotoModeValuesTest, NewBoundsKeepTheFixedUnitRange)
{
    PhotoModeMinAndMaxValues bounds;
    PhotoModeMinAndMaxValues wider;
    // The fixed range is changed together with two others. Only those two are taken over, so the
    // upper end stays 1 instead of becoming 2.
    wider.m_0To1 = {-1.0f, 2.0f};
    wider.m_fieldOfView = {10.0f, 90.0f};
    wider.m_cameraCellSubdivision = {-2, 2};
    bounds.SetNewMinMaxValues(&wider);
    EXPECT_FLOAT_EQ(bounds.m_0To1.y, 1.0f);
    EXPECT_FLOAT_EQ(bounds.m_fieldOfView.x, 10.0f);
    EXPECT_EQ(bounds.m_cameraCellSubdivision, (IntRange{-2, 2}));
    // This distance has no upper limit by default, so code that uses the bound has to cope with
    // infinity.
    EXPECT_TRUE(std::isinf(PhotoModeMinAndMaxValues{}.m_densityVolumeFogDistance.y));
}

TEST_F(PhotoModeValuesTest, ProfileOperationsWithoutALivePhotoModeDoNothing)
{
    EXPECT_EQ(VeldraAPI::LoadPhotoModeValues(), nullptr);
    // With nobody to save into, the call must simply return.
    VeldraAPI::SavePhotoModeValues(std::make_shared<PhotoModeValues>(), EnvironmentRenderer::BuiltIn);

    LivePhotoMode live; // a live photo mode without a profile
    LivePhotoMode::Register(&live);
    EXPECT_EQ(VeldraAPI::LoadPhotoModeValues(), nullptr);
    VeldraAPI::SavePhotoModeValues(std::make_shared<PhotoModeValues>(), EnvironmentRenderer::BuiltIn);
    // Saving does not create a profile where the live photo mode has none.
    EXPECT_EQ(live.m_photoModeProfile, nullptr);
}

TEST_F(PhotoModeValuesTest, SavingIntoTheLiveProfileMarksItWithThePipeline)
{
    LivePhotoMode live;
    live.m_photoModeProfile = std::make_shared<PhotoModeProfile>();
    LivePhotoMode::Register(&live);
    auto values = std::make_shared<PhotoModeValues>(Changed());
    // Missing values must not mark the profile as saved, or its untouched defaults would later
    // count as the player's choice.
    VeldraAPI::SavePhotoModeValues(nullptr, EnvironmentRenderer::Universal);
    EXPECT_FALSE(live.m_photoModeProfile->m_everBeenSaved);

    VeldraAPI::SavePhotoModeValues(values, EnvironmentRenderer::Universal);
    EXPECT_TRUE(live.m_photoModeProfile->m_everBeenSaved);
    EXPECT_EQ(live.m_photoModeProfile->LastRenderPipeline, EnvironmentRenderer::Universal);
    const auto loaded = VeldraAPI::LoadPhotoModeValues();
    ASSERT_NE(loaded, nullptr);
    // Single fields are compared instead of whole records, because saving leaves out the blur
    // radius and takes the lighting selection from the scene.
    EXPECT_FLOAT_EQ(loaded->m_fieldOfView, values->m_fieldOfView);
    EXPECT_EQ(loaded->m_dofKernelSize, values->m_dofKernelSize);

    PhotoModeMinAndMaxValues bounds;
    bounds.m_fogEnd = {5.0f, 50.0f};
    live.SetMinMax(&bounds);
    EXPECT_FLOAT_EQ(live.m_minMaxValues.m_fogEnd.y, 50.0f);
}

TEST_F(PhotoModeValuesTest, SettingsWithoutAUIConfigurationAreTheDefaults)
{
    // The outputs start as the opposite of what is expected, so true and F11 can only have been
    // written by the getter.
    bool a = false, b = false, c = false, d = false;
    engine::KeyCode key = engine::KeyCode::None;
    VeldraAPI::SetPhotoModeSettings(false, false, false, false, engine::KeyCode::U); // nowhere to go
    VeldraAPI::GetPhotoModeSettings(a, b, c, d, key);
    EXPECT_TRUE(a && b && c && d);
    EXPECT_EQ(key, engine::KeyCode::F11);
    EXPECT_EQ(static_cast<int>(key), 292);
}

// Whatever a value field shows reads back through its own parser, in any number format.
TEST_F(PhotoModeValuesTest, OneDecimalTextReadsBackInThePlayersFormat)
{
    // Uses a comma as the decimal mark and a dot between thousands. The grouping string holds the
    // character with value 3, meaning groups of three digits, not the digit character.
    struct Comma : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    for (const bool comma : {false, true})
    {
        // The locale takes over the facet and deletes it with its last copy, so the new needs no
        // matching delete.
        engine::PlayerLocale::Set(comma ? std::locale(std::locale::classic(), new Comma)
                                        : std::locale::classic());
        SCOPED_TRACE(comma ? "comma" : "dot");
        const char mark = comma ? ',' : '.';
        // Grouping is left out even where the locale has it: 12345.67 becomes 12345,7 and not
        // 12.345,7.
        EXPECT_EQ(FieldNumberText::OneDecimal(12345.67f), std::string("12345") + mark + "7");
        // A small negative number that rounds to zero loses its minus sign.
        EXPECT_EQ(FieldNumberText::OneDecimal(-0.04f), std::string("0") + mark + "0");
        EXPECT_EQ(FieldNumberText::Shortest(0.35f), std::string("0") + mark + "35");
        for (float v : {0.0f, 5.0f, -90.0f, 1234.5f, 0.05f, 19999.9f})
        {
            const auto back = FieldNumberText::Parse(FieldNumberText::OneDecimal(v));
            ASSERT_TRUE(back.has_value()) << v;
            // Rounding to one decimal moves a value by up to 0.05, as 0.05 itself does whether it
            // becomes 0.0 or 0.1. The extra 0.001 allows for float precision near 20000. Shortest
            // must give back the exact value.
            EXPECT_NEAR(*back, v, 0.05f + 1e-3f);
            EXPECT_EQ(FieldNumberText::Parse(FieldNumberText::Shortest(v)), v);
        }
        EXPECT_EQ(FieldNumberText::Parse("7.5"), 7.5f); // a typed dot is always a decimal mark
        EXPECT_EQ(FieldNumberText::Parse(std::string("7") + mark + "5"), 7.5f);
    }
    // The bad texts are judged in the dot format. The locale is also not among the hooks the
    // fixture clears, so it has to be put back here for later tests.
    engine::PlayerLocale::Set(std::locale::classic());
    // Grouping, exponents, infinity and partial numbers are all refused. Empty text gives no value
    // either, so the 0 that a row applies for an empty input is decided in GetAndSetFloatValue and
    // not by this parser.
    for (const char* bad : {"", "abc", "1,234.5", "1 000", "1.2.3", "-", ".", "inf", "nan", "1e5", "1e99"})
        EXPECT_FALSE(FieldNumberText::Parse(bad).has_value()) << bad;
}

TEST_F(PhotoModeValuesTest, SavedValuesComeBackOnlyForThisPipelineAndLighting)
{
    using R = EnvironmentRenderer;
    using A = SavedValuesAction;
    struct Case
    {
        const char* what;
        R savedUnder;
        int savedLighting;
        int sceneLighting;
        bool everSaved;
        bool loadFromLastSaved;
        A expect;
    };
    // The current pipeline is high definition throughout. A different saved pipeline leaves both
    // sides alone, while a different lighting profile under the same pipeline replaces the saved
    // record with the current one.
    const Case cases[] = {
        {"same pipeline and lighting", R::HighDefinition, 0, 0, true, true, A::LoadSaved},
        {"saved under another pipeline", R::Universal, 0, 0, true, true, A::KeepCurrent},
        {"saved with lighting profile 2, now 0", R::HighDefinition, 2, 0, true, true, A::OverwriteSaved},
        {"never saved", R::HighDefinition, 0, 0, false, true, A::KeepCurrent},
        {"player turned loading off", R::HighDefinition, 0, 0, true, false, A::KeepCurrent},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FixedLighting lighting(c.sceneLighting);
        SceneProfileLink::Register(&lighting);
        PhotoModeProfile profile;
        profile.m_everBeenSaved = c.everSaved;
        profile.LastRenderPipeline = c.savedUnder;
        profile.m_profile->m_selectedVeldraLightingProfile = c.savedLighting;
        // Differs from the default of 60 in the current record, so the field of view tells
        // afterwards whether the saved values were loaded.
        profile.m_profile->m_fieldOfView = 33.0f;
        PhotoModeValues current;
        // Taken as a copy before the call, since the call may write into the profile's own record.
        const PhotoModeValues before = *profile.m_profile;
        EXPECT_EQ(ApplySavedValuesAtOpening(current, &profile, true, c.loadFromLastSaved, R::HighDefinition),
                  c.expect);
        EXPECT_FLOAT_EQ(current.m_fieldOfView, c.expect == A::LoadSaved ? 33.0f : 60.0f);
        // Overwriting goes by the scene's selection, so the stored 2 becomes the registered 0. The
        // current record keeps its 60.
        if (c.expect == A::OverwriteSaved)
            EXPECT_EQ(profile.m_profile->m_selectedVeldraLightingProfile, 0);
        else
            EXPECT_EQ(*profile.m_profile, before) << "nothing is saved at opening";
    }
    // The lighting object of the last pass no longer exists, and the next check needs the hook to
    // be empty.
    SceneProfileLink::Register(nullptr);
    PhotoModeProfile saved;
    saved.m_everBeenSaved = true;
    EXPECT_EQ(SavedValuesAtOpening(&saved, true, true, R::BuiltIn), A::KeepCurrent) << "no scene profile";
    // The scene's -1 matches the default selection in the saved record, so the lighting gives no
    // reason to hold back and the missing UI configuration is what is tested.
    FixedLighting none(-1);
    SceneProfileLink::Register(&none);
    EXPECT_EQ(SavedValuesAtOpening(&saved, false, true, R::BuiltIn), A::KeepCurrent) << "no UI configuration";
}
