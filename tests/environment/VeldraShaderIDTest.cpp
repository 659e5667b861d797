/*
 * Checks the registry that maps shader property names to integer ids, then the two id tables built
 * on it. The first tests call the registry directly, asking for ids by name and names by id, also
 * while it grows and from several threads. The later ones compare the fields of the tables with
 * what the registry returns for the expected names. The registry is shared by all tests in the
 * process, so no test may count on a particular id, only on ids starting at 1 and on names of its
 * own being new.
 */
#include "environment/VeldraShaderID.h"

#include "environment/CommandBufferManagerShaderID.h"
#include "platform/engine/ShaderProperty.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Veldra
{
namespace
{

using engine::ShaderProperty;

TEST(ShaderProperty, IdsAreHandedOutFromOneUpwardInFirstAskedOrder)
{
    // Names no other test uses, so the ids are fresh whatever ran before.
    const int first = ShaderProperty::IdOf("_RegistryTestFirst");
    const int second = ShaderProperty::IdOf("_RegistryTestSecond");
    EXPECT_GE(first, 1);
    // Holds only because the two new names are asked for back to back. Another new name registered
    // between them would take first + 1.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(ShaderProperty::IdOf("_RegistryTestFirst"), first);
    EXPECT_EQ(ShaderProperty::NameOf(first), "_RegistryTestFirst");
    EXPECT_EQ(ShaderProperty::NameOf(second), "_RegistryTestSecond");

    // Names differing only in case or a trailing blank are different properties.
    EXPECT_NE(ShaderProperty::IdOf("_registrytestfirst"), first);
    EXPECT_NE(ShaderProperty::IdOf("_RegistryTestFirst "), first);

    // Ids start at 1, and second + 1000000 lies far above the ones handed out, so all three are
    // unknown and must give an empty name.
    for (int unknown : {0, -1, second + 1000000})
        EXPECT_TRUE(ShaderProperty::NameOf(unknown).empty()) << unknown;
}

TEST(ShaderProperty, NamesStayValidWhileManyMoreAreAdded)
{
    // Short names live inside the string object itself, so a registry that moved its strings
    // while growing would leave this view dangling (ASan reports it).
    const std::string_view early = ShaderProperty::NameOf(ShaderProperty::IdOf("_Tiny"));
    // The view must be taken before this growth and compared after it, or the test would show
    // nothing.
    for (int i = 0; i < 5000; ++i)
        ShaderProperty::IdOf("_Grow" + std::to_string(i));
    EXPECT_EQ(early, "_Tiny");
}

TEST(ShaderProperty, ThreadsAskingTheSameNamesAgree)
{
    constexpr int kThreads = 8;
    constexpr int kNames = 200;
    // Sized before any thread starts, so each thread writes only to its own map and the vector
    // itself never changes while they run.
    std::vector<std::map<std::string, int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [t, &seen]
            {
                // Each thread walks the names in a different order.
                for (int k = 0; k < kNames; ++k)
                {
                    // 37 and 200 share no factor, so k * 37 % 200 meets each of the 200 names
                    // exactly once, and t * 11 moves the starting point. Thread 0 asks for 0, 37,
                    // 74 and thread 1 for 11, 48, 85.
                    const std::string name = "_Concurrent" + std::to_string((k * 37 + t * 11) % kNames);
                    seen[t][name] = ShaderProperty::IdOf(name);
                }
            });
    for (std::thread& thread : threads)
        thread.join();

    std::set<int> distinct;
    // Thread 0's map serves as the reference. Every thread asked for the full set of names, so
    // at(name) finds an entry in each of the other maps.
    for (const auto& [name, id] : seen[0])
    {
        distinct.insert(id);
        EXPECT_EQ(ShaderProperty::NameOf(id), name);
        for (int t = 1; t < kThreads; ++t)
            EXPECT_EQ(seen[t].at(name), id) << name;
    }
    // Agreement between threads would not reveal two names sharing one id; 200 distinct ids do.
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kNames));
}

// The fields other components name, with the property each one must address.
TEST(VeldraShaderID, NamedFieldsAddressTheirProperties)
{
    const VeldraShaderID::ShaderIds& ids = VeldraShaderID::Ids();
    struct Case
    {
        int id;
        std::string_view name;
    };
    const Case cases[] = {
        {ids.m_cloudFade, "HV_Clouds_Fade"},
        {ids.m_rainIntensity, "_HV_VFX_Weather_Intensity"},
        {ids.grabID, "_EchoTemp"},
        {ids.m_globalWind, "_WaveDirection"},
        {ids.m_waveDirection, "_WaveDirection"},
        {ids.m_skyAmbientColor, "HV_AmbientColor"},
        {ids.m_ambientColor, "_AmbientColor"},
        {ids.m_cloudHeightDensity, "HV_Clouds_Hight_Density"},
        {ids.m_skyboxExposure, "_Exposure"},
        {ids.m_skyboxRotation, "_Rotation"},
        {ids.m_skyboxTint, "_Tint"},
        {ids.m_zTestTransparent, "_ZTestTransparent"},
    };
    for (const Case& c : cases)
    {
        // A name the table never registered would get a fresh id here, which cannot equal the
        // field's id, so a wrong name in the table fails.
        EXPECT_EQ(c.id, ShaderProperty::IdOf(c.name)) << c.name;
        EXPECT_EQ(ShaderProperty::NameOf(c.id), c.name);
    }
}

TEST(VeldraShaderID, EveryIdComesFromTheRegistryAndOnlyTheWindIsShared)
{
    const std::array<int, VeldraShaderID::kShaderIdCount> all = VeldraShaderID::AllIds();
    std::map<int, int> uses;
    for (int id : all)
    {
        EXPECT_GE(id, 1);
        const std::string_view name = ShaderProperty::NameOf(id);
        EXPECT_FALSE(name.empty()) << id;
        EXPECT_EQ(ShaderProperty::IdOf(name), id) << name;
        ++uses[id];
    }
    // The wind is the water's wave direction under a second name; every other property is its own.
    const int wind = VeldraShaderID::Ids().m_globalWind;
    // One shared pair leaves one id fewer than there are fields. The loop below is still needed,
    // because the size alone would also fit if some other pair shared an id.
    EXPECT_EQ(uses.size(), all.size() - 1);
    for (const auto& [id, count] : uses)
        EXPECT_EQ(count, id == wind ? 2 : 1) << ShaderProperty::NameOf(id);
}

TEST(VeldraShaderID, IdsAreFixedOnceObtained)
{
    // The address shows that Ids() keeps returning one object, and the copied array shows that its
    // values do not change as names are added.
    const VeldraShaderID::ShaderIds* first = &VeldraShaderID::Ids();
    const std::array<int, VeldraShaderID::kShaderIdCount> before = VeldraShaderID::AllIds();
    for (int i = 0; i < 100; ++i)
        ShaderProperty::IdOf("_LaterProperty" + std::to_string(i));
    EXPECT_EQ(&VeldraShaderID::Ids(), first);
    EXPECT_EQ(VeldraShaderID::AllIds(), before);
}

TEST(CommandBufferManagerShaderID, RefractionBufferNamesAndIds)
{
    EXPECT_EQ(CommandBufferManagerShaderID::cbufName, VeldraShaderID::cbufName);
    EXPECT_EQ(CommandBufferManagerShaderID::cbufName, "Echo_Refaction");
    // 0 lies below the first id the registry hands out, so this grabID is no registered property,
    // unlike the VeldraShaderID field of the same name.
    EXPECT_EQ(CommandBufferManagerShaderID::grabID, 0);
    const int opaque = CommandBufferManagerShaderID::Ids().m_cameraOpaqueTexture;
    // In VeldraShaderID this member is the property's name, while in the other table it is the id,
    // hence the IdOf call on one side only.
    EXPECT_EQ(opaque, ShaderProperty::IdOf(VeldraShaderID::m_cameraOpaqueTexture));
    EXPECT_EQ(&CommandBufferManagerShaderID::Ids(), &CommandBufferManagerShaderID::Ids());
}

} // namespace
} // namespace Veldra
