/*
 * Pins down what callers may rely on in RandomSource: a seed fixes the sequence, ranges include
 * the lower bound and exclude the upper, and an engine owns a source started from its options. The
 * seeds are constants, so the draws repeat from run to run.
 */
#include "platform/engine/RandomSource.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

using engine::RandomSource;

namespace
{
std::vector<float> Draws(RandomSource& random, int count)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
        values.push_back(random.Range(-5.0f, 5.0f));
    return values;
}
} // namespace

TEST(RandomSourceTest, SameSeedSameSequenceAndReseedRestarts)
{
    RandomSource a(42), b(42), c(43);
    const std::vector<float> first = Draws(a, 50);
    EXPECT_EQ(first, Draws(b, 50));
    EXPECT_NE(first, Draws(c, 50));
    a.Seed(42);
    EXPECT_EQ(first, Draws(a, 50));
    EXPECT_EQ(a.CurrentSeed(), 42u);
}

TEST(RandomSourceTest, RangesStayInsideTheirBounds)
{
    struct Case
    {
        int min, max;
        std::set<int> expected;
    };
    RandomSource random(7);
    // An empty or reversed range gives back min: 5..5 yields 5 and 9..2 yields 9. The case without
    // an expected set, 10..50, must instead show all 40 values within the 2000 draws.
    for (const Case& c :
         {Case{10, 50, {}}, Case{3, 4, {3}}, Case{5, 5, {5}}, Case{9, 2, {9}}, Case{-2, 1, {-2, -1, 0}}})
    {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i)
        {
            const int v = random.RangeInt(c.min, c.max);
            seen.insert(v);
            if (c.max > c.min)
            {
                EXPECT_GE(v, c.min);
                EXPECT_LT(v, c.max);
            }
        }
        if (!c.expected.empty())
            EXPECT_EQ(seen, c.expected) << c.min << ".." << c.max;
        else
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min)) << "every value turns up";
    }
    for (int i = 0; i < 2000; ++i)
    {
        const float v = random.Range(0.25f, 0.5f);
        EXPECT_GE(v, 0.25f);
        EXPECT_LT(v, 0.5f);
    }
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(random.Range(3.0f, 1.0f), 3.0f);
}

TEST(RandomSourceTest, EachEngineHasItsOwnSeededSource)
{
    engine::EngineOptions options;
    options.seed = 99;
    // Declared before the engine, so that the folder with its settings file outlives the engine.
    testing_support::TempFolder folder;
    options.settingsFile = folder.Path() / "settings.json";
    engine::Engine seeded(std::move(options));
    RandomSource reference(99);
    EXPECT_EQ(seeded.Random().CurrentSeed(), 99u);
    // Matches only if building the engine draws nothing from its source, since the reference gives
    // its first number here.
    EXPECT_EQ(seeded.Random().RangeInt(0, 1000000), reference.RangeInt(0, 1000000));
}
