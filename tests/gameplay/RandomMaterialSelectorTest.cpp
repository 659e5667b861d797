/*
 * Checks how a component swaps the material of a particle renderer whenever it is enabled. The
 * fixture builds an object with a known starting material and a disabled selector; `Draw` then
 * toggles the selector and counts the material names found on the renderer. The tests expect picks
 * from the second list entry onwards and an untouched renderer when the list is too short for
 * that.
 */
#include "gameplay/RandomMaterialSelector.h"

#include "gameplay/GameplayTest.h"
#include "platform/engine/render/ParticleSystemRenderer.h"

#include <map>

using namespace gameplay_test;
using engine::Material;

namespace
{
class RandomMaterialSelectorTest : public GameplayTest
{
protected:
    engine::ParticleSystemRenderer* renderer = nullptr;
    RandomMaterialSelector* selector = nullptr;
    std::shared_ptr<Material> original = std::make_shared<Material>("Original");

    /// A particle object whose selector starts disabled, so its list is in place first.
    void StartParticles(std::vector<std::string> names)
    {
        engine::SceneObject* object = Make("Dust");
        renderer = object->AddComponent<engine::ParticleSystemRenderer>();
        renderer->SetMaterial(original);
        selector = object->AddComponent<RandomMaterialSelector>();
        selector->SetEnabled(false);
        for (const std::string& name : names)
            selector->materials.push_back(std::make_shared<Material>(name));
    }
    /// Names of the materials drawn over `times` enablings.
    std::map<std::string, int> Draw(int times)
    {
        std::map<std::string, int> drawn;
        for (int i = 0; i < times; ++i)
        {
            // The pick happens on enabling, so the selector is switched off again below to make
            // the next round a new enabling.
            selector->SetEnabled(true);
            ++drawn[renderer->GetMaterial()->Name()];
            selector->SetEnabled(false);
        }
        return drawn;
    }
};
} // namespace

TEST_F(RandomMaterialSelectorTest, PicksFromTheSecondMaterialOnNeverTheFirst)
{
    StartParticles({"First", "Second", "Third"});
    const std::map<std::string, int> drawn = Draw(200);
    EXPECT_EQ(drawn.count("First"), 0u);
    // The renderer starts on "Original", so a zero count shows that even the first enabling
    // replaced it.
    EXPECT_EQ(drawn.count("Original"), 0u);
    // For an even pick the standard deviation is about 7 (the root of 200 x 0.25), so a bound of
    // 50 leaves ample room for chance.
    EXPECT_GT(drawn.at("Second"), 50); // about 100 each
    EXPECT_GT(drawn.at("Third"), 50);
}

TEST_F(RandomMaterialSelectorTest, FewerThanTwoMaterialsChangeNothing)
{
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{}, std::vector<std::string>{"Only"}})
    {
        StartParticles(names);
        // Comparing the whole map also rules out "Only": a single entry is the first one, which is
        // never picked.
        EXPECT_EQ(Draw(5), (std::map<std::string, int>{{"Original", 5}}));
    }
}

TEST_F(RandomMaterialSelectorTest, TwoMaterialsAlwaysGiveTheSecond)
{
    StartParticles({"First", "Second"});
    EXPECT_EQ(Draw(10), (std::map<std::string, int>{{"Second", 10}}));
}
