/*
 * Pins the random check periods of two distance-gated components by building 600 objects, running
 * one engine step after each and counting the values drawn. Both components sit on the same
 * object, so a single step serves both.
 */
#include "environment/HV_VFX_Manager.h"
#include "environment/ReflectionProbeCuller.h"
#include "support/EngineTest.h"

#include <map>

namespace Veldra
{
namespace
{

class DistanceGatedEffectsTest : public testing_support::EngineTest
{
};

TEST_F(DistanceGatedEffectsTest, PeriodsAreDrawnFromTheirRangesWithTheUpperBoundLeftOut)
{
    const struct
    {
        const char* helper;
        int low, high; // inclusive
    } cases[] = {{"effect", 15, 29}, {"probe culler", 5, 9}};
    std::map<std::string, std::map<int, int>> seen;
    for (int i = 0; i < 600; ++i)
    {
        engine::SceneObject* object = Make("Helper");
        auto* effect = object->AddComponent<HV_VFX_Manager>();
        auto* culler = object->AddComponent<ReflectionProbeCuller>();
        E().Step(); // first activation draws the effect's period
        ++seen["effect"][static_cast<int>(effect->checkPeriod)];
        ++seen["probe culler"][culler->checkPeriod];
    }
    // The inner maps are ordered by period, so their first and last keys are the smallest and
    // largest draw. With 15 distinct keys from 15 to 29, no period in between can be missing.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.helper);
        const std::map<int, int>& periods = seen[c.helper];
        EXPECT_EQ(periods.begin()->first, c.low);
        EXPECT_EQ(periods.rbegin()->first, c.high) << "the upper bound itself never comes up";
        EXPECT_EQ(static_cast<int>(periods.size()), c.high - c.low + 1) << "every period in range comes up";
    }
}

} // namespace
} // namespace Veldra
