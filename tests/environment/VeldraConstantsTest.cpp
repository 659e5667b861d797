/*
 * Pins names, enumeration numbers, shader names and default settings by comparing them with values
 * written out here, so that changing a header without meaning to fails a test. The tests need no
 * engine or scene and can run in any order. Most are tables walked by a loop, where a failing row
 * does not stop the rows after it.
 */
#include "environment/VeldraConstants.h"

#include "environment/HVShaderNameUtility.h"
#include "environment/VeldraSettings.h"
#include "environment/VeldraUtils.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>
#include <type_traits>

namespace Veldra
{
namespace
{

using C = VeldraConstants;

// Other subsystems find the toolkit's objects by these names, and the scenes in content/ are built
// with them, so a changed letter breaks streaming, photo mode or the weather without a compile error.
TEST(VeldraConstants, ObjectNamesThatOtherSubsystemsLookUp)
{
    // Both sides are string views, so the comparison is of the characters and not of addresses. On
    // failure both texts are printed, which is enough to find the row.
    struct Case
    {
        std::string_view constant;
        std::string_view expected;
    };
    const Case cases[] = {
        {C::veldraTerrainLoaderManagerObjects, "Terrain Loader Manager"},
        {C::veldraRuntimeObject, "Veldra Runtime"},
        {C::veldraTerrainObjects, "Veldra Terrains"},
        {C::veldraTerrainExportObjects, "Veldra Terrain Exports"},
        {C::veldraPlayerObject, "Veldra Player"},
        {C::veldraLightingObject, "Veldra Lighting"},
        {C::veldraAudioObject, "Veldra Audio"},
        {C::veldraWeatherObject, "Veldra Weather"},
        {C::veldraWaterObject, "Veldra Water"},
        {C::veldraScreenshotter, "Screen Shotter"},
        {C::veldraHDPlanarReflections, "Veldra HD Planar Reflections"},
        {C::worldMapTerrainPrefix, "World Map"},
        {C::MeshTerrainLODGroupPrefix, "LODMesh"},
        {C::MeshTerrainName, "Mesh Terrains"},
        {C::ImpostorTerrainName, "Impostor"},
        {C::playerThirdPersonName, "ThirdPersonController"},
        {C::playerFirstPersonName, "FPSController"},
        {C::playerFlyCamName, "FlyCam"},
        {C::m_carPlayerTemplateName, "Veldra Car"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.constant, c.expected);
}

TEST(VeldraConstants, WorldMapPrefixMatchesNamesThatBeginWithIt)
{
    // The name is tested against the prefix, not the other way round, so a name shorter than the
    // prefix, such as "World Ma", is simply no match.
    struct Case
    {
        std::string_view name;
        bool isWorldMap;
    };
    // A suffix directly after the prefix still counts; case and leading text do not match.
    const Case cases[] = {
        {"World Map", true},  {"World Map Terrain", true},  {"World Map1", true},
        {"World Maps", true}, {"world map", false},         {" World Map", false},
        {"World Ma", false},  {"Terrain World Map", false}, {"", false},
    };
    // The quotes in the message make a leading blank visible, as in " World Map".
    for (const Case& c : cases)
        EXPECT_EQ(c.name.starts_with(C::worldMapTerrainPrefix), c.isWorldMap) << '"' << c.name << '"';
}

// Enumerations are stored in profiles and compared by number, and two of them encode a size as a
// shift, so the numbers themselves are the contract.
TEST(VeldraConstants, EnumerationValues)
{
    // These are checked when the test is compiled. The first two fix the storage at 32 bits; the
    // other two make sure the short names in the namespace are the same types as the nested ones,
    // so values can be passed between them without a cast.
    static_assert(std::is_same_v<std::underlying_type_t<C::EnvironmentRenderer>, std::int32_t>);
    static_assert(std::is_same_v<std::underlying_type_t<C::SpawnerResourceType>, std::int32_t>);
    static_assert(std::is_same_v<EnvironmentRenderer, C::EnvironmentRenderer>);
    static_assert(std::is_same_v<EnvironmentTarget, C::EnvironmentTarget>);

    // Plain integers let one table hold values of many enumerations, which have no common type.
    struct Case
    {
        int actual;
        int expected;
    };
    // Not each enumerator is listed, but a high one also guards those before it: if the values are
    // numbered in order, a new target placed ahead of Custom would move it from 4 to 5. The
    // shifted rows fix the number as well, since 16 << 7 is 2048 and 256 << 6 is 16384, so those
    // two enumerators must be 7 and 6.
    const Case cases[] = {
        {static_cast<int>(C::EnvironmentRenderer::BuiltIn), 0},
        {static_cast<int>(C::EnvironmentRenderer::Lightweight), 1},
        {static_cast<int>(C::EnvironmentRenderer::Universal), 2},
        {static_cast<int>(C::EnvironmentRenderer::HighDefinition), 3},
        {static_cast<int>(C::EnvironmentTarget::UltraLight), 0},
        {static_cast<int>(C::EnvironmentTarget::MobileAndVR), 1},
        {static_cast<int>(C::EnvironmentTarget::Custom), 4},
        {static_cast<int>(C::EnvironmentSizePreset::Large), 3},
        {static_cast<int>(C::EnvironmentSizePreset::Custom), 4},
        {static_cast<int>(C::SpawnerResourceType::SceneObject), 3},
        {static_cast<int>(C::SpawnerResourceType::TerrainModifierStamp), 8},
        {static_cast<int>(C::ReflectionProbeRefreshModeHV::OnAwake), 0},
        {static_cast<int>(C::ReflectionProbeRefreshModeHV::ProbeManager), 3},
        {static_cast<int>(C::ImageFileType::Exr), 0},
        {static_cast<int>(C::ImageFileType::Png), 2},
        {static_cast<int>(C::ImageFileType::Tga), 3},
        {static_cast<int>(C::ScreenshotResolution::Resolution1920X1080), 5},
        {static_cast<int>(C::ScreenshotResolution::Resolution7680X4320), 8},
        {static_cast<int>(C::ScreenshotResolution::Custom), 9},
        // Probe resolution is 16 shifted left by the value; tile size is 256 shifted left by it.
        {16 << static_cast<int>(C::ReflectionProbeResolution::Resolution16), 16},
        {16 << static_cast<int>(C::ReflectionProbeResolution::Resolution64), 64},
        {16 << static_cast<int>(C::ReflectionProbeResolution::Resolution2048), 2048},
        {256 << static_cast<int>(C::EnvironmentSize::Is256MetersSq), 256},
        {256 << static_cast<int>(C::EnvironmentSize::Is2048MetersSq), 2048},
        {256 << static_cast<int>(C::EnvironmentSize::Is16384MetersSq), 16384},
    };
    // The row number, counted from 0, goes into the message because two bare integers would not
    // tell which enumerator is wrong.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

TEST(HVShaderNameUtility, IndexZeroIsTheEmptyName)
{
    // A fatal check, because the lines below index up to 2 and would read past the end of a
    // shorter list. Code that stores an index relies on this order: 1 is forward, 2 is deferred.
    ASSERT_EQ(HVShaderNameUtility::ShaderName.size(), 3u);
    EXPECT_TRUE(HVShaderNameUtility::ShaderName[0].empty());
    EXPECT_EQ(HVShaderNameUtility::ShaderName[1], "HVS/HV_General_Forward");
    EXPECT_EQ(HVShaderNameUtility::ShaderName[2], "HVS/HV_General_Deferred");
}

TEST(VeldraSettings, TheGameHasNoSettingsRecord)
{
    // Asked twice so that a first call which quietly created a record would be noticed. Callers
    // have to handle null, as camera culling does by using the defaults of a new record.
    EXPECT_EQ(VeldraUtils::GetVeldraSettings(), nullptr);
    EXPECT_EQ(VeldraUtils::GetVeldraSettings(), nullptr);
}

TEST(VeldraSettings, DefaultsOfANewRecord)
{
    // The expected size below is shifted as a 64-bit value, because shifting a 32-bit one by 32
    // places is undefined. The result, 4294967296, is one more than the largest unsigned 32-bit
    // number.
    VeldraSettings settings;
    // 4 GiB does not fit 32 bits; the field must keep it exactly.
    EXPECT_EQ(settings.m_terrainUnloadMemoryTreshold, std::int64_t{1} << 32);
    EXPECT_EQ(settings.m_currentPlayerTemplateName, C::playerFirstPersonName);
    EXPECT_EQ(settings.m_currentSize, C::EnvironmentSize::Is2048MetersSq);
    // Camera culling falls back on this target when there are no settings, so changing it also
    // changes the distances expected in the culling tests, for example 1024 / 7.5 for small
    // objects.
    EXPECT_EQ(settings.m_currentEnvironment, C::EnvironmentTarget::Desktop);
    EXPECT_EQ(settings.m_targeSizePreset, C::EnvironmentSizePreset::Large);
    EXPECT_TRUE(settings.m_showTooltips && settings.m_enableLoadingScreen &&
                settings.m_enableUnderwaterEffects);

    // Four different components, so a getter that swapped two channels or dropped the alpha would
    // be caught.
    settings.m_actionButtonColor = engine::Color(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(settings.GetActionButtonColor(), engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
}

} // namespace
} // namespace Veldra
