#include "world/streaming/Quadtree.h"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace Veldra
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;
using IntTree = Quadtree<int>;

std::vector<int> FindAll(const IntTree& tree, engine::Rect range)
{
    std::vector<int> out;
    for (int v : tree.Find(range))
    {
        out.push_back(v);
    }
    return out;
}

int MaxDepth(const IntTree& tree)
{
    int deepest = tree.Depth();
    if (const auto* children = tree.Children())
    {
        for (const IntTree& child : *children)
        {
            deepest = std::max(deepest, MaxDepth(child));
        }
    }
    return deepest;
}

TEST(QuadtreeTest, InsertAcceptsTheMinEdgesAndRejectsTheMaxEdges)
{
    struct Case
    {
        float x, y;
        bool stored;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0, 0, true},       {99.99f, 50, true}, {100, 50, false}, {50, 100, false},
        {-0.01f, 5, false}, {5, -0.01f, false}, {nan, 5, false},  {5, nan, false},
    };
    for (const Case& c : cases)
    {
        IntTree tree(engine::Rect(0, 0, 100, 100));
        EXPECT_EQ(tree.Insert(c.x, c.y, 7), c.stored) << c.x << ", " << c.y;
        EXPECT_EQ(tree.Count(), c.stored ? 1 : 0);
    }
}

TEST(QuadtreeTest, FindIncludesRangeEdgesAndSkipsRangesThatOnlyTouch)
{
    IntTree tree(engine::Rect(0, 0, 100, 100));
    tree.Insert(10, 10, 1);
    tree.Insert(20, 10, 2);
    tree.Insert(10, 20, 3);
    tree.Insert(50, 50, 4);

    struct Case
    {
        const char* name;
        engine::Rect range;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"EdgesInclusive", engine::Rect(10, 10, 10, 10), {1, 2, 3}},
        {"ZeroSizeRangeOnAValue", engine::Rect(50, 50, 0, 0), {4}},
        {"Everything", engine::Rect(-10, -10, 200, 200), {1, 2, 3, 4}},
        {"Outside", engine::Rect(200, 200, 10, 10), {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_THAT(FindAll(tree, c.range), UnorderedElementsAreArray(c.expected)) << c.name;
    }
}

// A subtree is entered only when it overlaps the range strictly, while the values of a leaf are
// tested inclusively; so whether a value on the range's max edge is found depends on whether that
// edge is also the min edge of the (sub)tree holding it.
TEST(QuadtreeTest, StrictOverlapDecidesAboutValuesOnSubtreeEdges)
{
    IntTree tree(engine::Rect(0, 0, 100, 100));
    tree.Insert(50, 10, 1); // on the split line x = 50 once the tree splits
    tree.Insert(0, 0, 2);   // on the tree's min corner
    tree.Insert(25, 25, 3);

    struct Case
    {
        const char* name;
        engine::Rect range;
        std::vector<int> asLeaf, asSplit;
    };
    const Case cases[] = {
        {"MaxEdgeOnTheSplitLine", engine::Rect(0, 0, 50, 20), {1, 2}, {2}},
        {"MinEdgeOnTheSplitLine", engine::Rect(50, 0, 10, 20), {1}, {1}},
        {"TouchesTheTreeMinCorner", engine::Rect(-10, -10, 10, 10), {}, {}},
        {"TouchesTheTreeLeftEdge", engine::Rect(-10, 0, 10, 100), {}, {}},
        {"TouchesTheTreeTopEdge", engine::Rect(0, 100, 100, 10), {}, {}},
        {"InsideBothEdges", engine::Rect(-1, -1, 51.5f, 30), {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        EXPECT_THAT(FindAll(tree, c.range), UnorderedElementsAreArray(c.asLeaf)) << c.name << " as a leaf";
    }
    for (int i = 0; i < 40; ++i)
    {
        tree.Insert(90, 90, 100 + i);
    }
    ASSERT_NE(tree.Children(), nullptr);
    for (const Case& c : cases)
    {
        EXPECT_THAT(FindAll(tree, c.range), UnorderedElementsAreArray(c.asSplit)) << c.name << " split";
    }
}

// Float rounding can leave a sliver at the far edge of a tree that no quadrant covers: (0.1 + 4.2) +
// 4.2 falls one float short of 0.1 + 8.4. A value there stays in the split tree itself and must still
// be found and removable.
TEST(QuadtreeTest, ValuesNoQuadrantCoversAreStillFoundAndRemoved)
{
    const float width = 8.39999866f;
    const float sliver = 8.49999809f;
    IntTree tree(engine::Rect(0.1f, 0.1f, width, width));
    for (int i = 0; i < 33; ++i)
    {
        ASSERT_TRUE(tree.Insert(1.0f + 0.2f * static_cast<float>(i), 1, i));
    }
    ASSERT_NE(tree.Children(), nullptr);
    ASSERT_LT((*tree.Children())[3].Boundaries().XMax(), tree.Boundaries().XMax());

    ASSERT_TRUE(tree.Insert(sliver, sliver, 99));
    EXPECT_EQ(tree.Nodes().size(), 1u);
    EXPECT_EQ(tree.Count(), 34);
    const std::vector<int> all = FindAll(tree, tree.Boundaries());
    ASSERT_EQ(all.size(), 34u);
    EXPECT_EQ(all.back(), 99); // after the quadrants' values
    EXPECT_THAT(FindAll(tree, engine::Rect(8, 8, 1, 1)), ElementsAre(99));

    EXPECT_TRUE(tree.Remove(sliver, sliver, 0));
    EXPECT_EQ(tree.Count(), 33);
    EXPECT_THAT(tree.Nodes(), IsEmpty());
    EXPECT_THAT(FindAll(tree, engine::Rect(8, 8, 1, 1)), IsEmpty());
}

TEST(QuadtreeTest, OverflowSplitsIntoQuadrantsInChildOrder)
{
    IntTree tree(engine::Rect(0, 0, 100, 100));
    // One value per quadrant first, so the order of the children is visible.
    tree.Insert(10, 10, 0);
    tree.Insert(60, 10, 1);
    tree.Insert(10, 60, 2);
    tree.Insert(60, 60, 3);
    for (int i = 4; i < 32; ++i)
    {
        tree.Insert(static_cast<float>(i), static_cast<float>(i), i);
        EXPECT_EQ(tree.Children(), nullptr);
    }
    ASSERT_TRUE(tree.Insert(99, 99, 33));
    ASSERT_NE(tree.Children(), nullptr);
    EXPECT_THAT(tree.Nodes(), IsEmpty());
    EXPECT_EQ(tree.Count(), 33);

    const auto& children = *tree.Children();
    const engine::Rect expected[] = {{0, 0, 50, 50}, {50, 0, 50, 50}, {0, 50, 50, 50}, {50, 50, 50, 50}};
    int total = 0;
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(children[i].Boundaries(), expected[i]) << i;
        EXPECT_EQ(children[i].NodeCapacity(), 32);
        EXPECT_EQ(children[i].Children(), nullptr);
        EXPECT_EQ(children[i].Nodes().front().Value(), i);
        total += children[i].Count();
    }
    EXPECT_EQ(total, 33);
    // A split tree yields its quadrants' values quadrant by quadrant.
    EXPECT_EQ(FindAll(tree, engine::Rect(0, 0, 100, 100)).front(), 0);
    EXPECT_THAT(FindAll(tree, engine::Rect(55, 0, 45, 100)), ElementsAre(1, 3, 33));
}

TEST(QuadtreeTest, QuadrantsAlwaysGetCapacity32)
{
    IntTree tree(engine::Rect(0, 0, 100, 100), 2);
    for (int i = 0; i < 3; ++i)
    {
        tree.Insert(10.0f + static_cast<float>(i), 10, i);
    }
    ASSERT_NE(tree.Children(), nullptr);
    for (const IntTree& child : *tree.Children())
    {
        EXPECT_EQ(child.NodeCapacity(), 32);
    }
    EXPECT_EQ((*tree.Children())[0].Count(), 3);
}

TEST(QuadtreeTest, RemoveTakesTheFirstNodeAtThePositionWhateverTheValue)
{
    IntTree tree(engine::Rect(0, 0, 100, 100));
    tree.Insert(5, 5, 1);
    tree.Insert(5, 5, 2);
    tree.Insert(6, 5, 3);

    EXPECT_TRUE(tree.Remove(5, 5, 999));
    EXPECT_THAT(FindAll(tree, engine::Rect(0, 0, 100, 100)), ElementsAre(2, 3));
    EXPECT_FALSE(tree.Remove(5.001f, 5, 2));
    EXPECT_FALSE(tree.Remove(500, 5, 2));
    EXPECT_EQ(tree.Count(), 2);
}

TEST(QuadtreeTest, RemovalBackToCapacityCombinesIntoALeaf)
{
    IntTree tree(engine::Rect(0, 0, 100, 100));
    for (int i = 0; i < 33; ++i)
    {
        tree.Insert(static_cast<float>(i * 3), static_cast<float>(i * 3), i);
    }
    ASSERT_NE(tree.Children(), nullptr);
    EXPECT_TRUE(tree.Remove(0, 0, 0));
    EXPECT_EQ(tree.Children(), nullptr);
    EXPECT_EQ(tree.Count(), 32);
    EXPECT_EQ(tree.Nodes().size(), 32u);
}

TEST(QuadtreeTest, CombineKeepsValuesOfSplitQuadrants)
{
    // A capacity above the quadrants' 32 lets a quadrant split while its parent still may combine.
    IntTree tree(engine::Rect(0, 0, 100, 100), 64);
    for (int i = 0; i < 65; ++i)
    {
        tree.Insert(static_cast<float>(i) * 0.5f, 1, i);
    }
    ASSERT_NE((*tree.Children())[0].Children(), nullptr);
    ASSERT_TRUE(tree.Remove(0, 1, 0));
    EXPECT_EQ(tree.Children(), nullptr);
    EXPECT_EQ(tree.Count(), 64);
    EXPECT_EQ(tree.Nodes().size(), 64u);
    EXPECT_EQ(FindAll(tree, engine::Rect(0, 0, 100, 100)).size(), 64u);
}

TEST(QuadtreeTest, FindOnAnEmptyTreeYieldsNothing)
{
    IntTree leaf(engine::Rect(0, 0, 100, 100));
    EXPECT_THAT(FindAll(leaf, engine::Rect(0, 0, 100, 100)), IsEmpty());

    IntTree split(engine::Rect(0, 0, 100, 100));
    split.Subdivide();
    ASSERT_NE(split.Children(), nullptr);
    EXPECT_THAT(FindAll(split, engine::Rect(0, 0, 100, 100)), IsEmpty());
}

TEST(QuadtreeTest, FindComputesNothingUntilIterated)
{
    IntTree tree(engine::Rect(0, 0, 100, 100));
    tree.Insert(1, 1, 1);
    auto found = tree.Find(engine::Rect(0, 0, 100, 100));
    tree.Insert(2, 2, 2);
    std::vector<int> seen;
    for (int v : found)
    {
        seen.push_back(v);
    }
    EXPECT_THAT(seen, ElementsAre(1, 2));
}

TEST(QuadtreeTest, ASequenceWalksItselfOnceThenIndependentCopies)
{
    IntTree tree(engine::Rect(0, 0, 100, 100));
    for (int i = 0; i < 40; ++i)
    {
        tree.Insert(static_cast<float>(i), 1, i);
    }
    auto found = tree.Find(engine::Rect(0, 0, 100, 100));

    auto first = found.begin();
    ASSERT_NE(first, found.end());
    EXPECT_EQ(*first, 0);
    // The first iterator is the sequence's own walk...
    ASSERT_TRUE(found.MoveNext());
    EXPECT_EQ(found.Current(), 1);
    ++first;
    EXPECT_EQ(*first, 2);

    // ...every later one starts over on its own.
    std::vector<int> again;
    for (int v : found)
    {
        again.push_back(v);
    }
    EXPECT_EQ(again.size(), 40u);
    EXPECT_EQ(again.front(), 0);

    auto fresh = tree.Find(engine::Rect(0, 0, 100, 100));
    std::vector<int> fromOtherThread;
    std::thread(
        [&]
        {
            for (int v : fresh)
            {
                fromOtherThread.push_back(v);
            }
        })
        .join();
    EXPECT_EQ(fromOtherThread.size(), 40u);
    ASSERT_TRUE(fresh.MoveNext()); // the other thread did not touch this sequence's own walk
    EXPECT_EQ(fresh.Current(), 0);
}

TEST(QuadtreeTest, ChangingTheTreeDuringAWalkStopsItWithAnError)
{
    IntTree tree(engine::Rect(0, 0, 100, 100));
    for (int i = 0; i < 32; ++i)
    {
        tree.Insert(static_cast<float>(i), 1, i);
    }
    engine::LogCapture log;
    int seen = 0;
    for (int v : tree.Find(engine::Rect(0, 0, 100, 100)))
    {
        ++seen;
        if (v == 3)
        {
            tree.Insert(90, 90, 99); // splits the leaf being walked
        }
    }
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error, "Quadtree changed while a Find was walking it; the walk stops."),
        1);
}

// The node storage is hand-managed; values that own memory must survive splits, growth past the
// inline nodes, removals, combining and moves of the tree exactly once (ASan reports any slip).
TEST(QuadtreeTest, ValuesOwningMemoryMoveThroughEveryChange)
{
    auto name = [](int i) { return "spawned object number " + std::to_string(i); };
    Quadtree<std::string> tree(engine::Rect(0, 0, 100, 100), 40);
    for (int i = 0; i < 80; ++i)
    {
        // Half of them crowd one spot, so one leaf outgrows its inline nodes.
        const float x = i % 2 == 0 ? 10.0f : static_cast<float>(i);
        ASSERT_TRUE(tree.Insert(x, 10, name(i)));
    }
    ASSERT_NE(tree.Children(), nullptr);
    for (int i = 1; i < 80; i += 2)
    {
        ASSERT_TRUE(tree.Remove(static_cast<float>(i), 10, ""));
    }
    EXPECT_EQ(tree.Children(), nullptr);

    Quadtree<std::string> moved = std::move(tree);
    std::vector<std::string> found;
    for (const std::string& v : moved.Find(engine::Rect(0, 0, 100, 100)))
    {
        found.push_back(v);
    }
    ASSERT_EQ(found.size(), 40u);
    EXPECT_EQ(found.front(), name(0));
    EXPECT_EQ(found.back(), name(78));
}

struct CrowdCase
{
    const char* name;
    engine::Rect boundaries;
    float x, y, step; // positions x + i * step, y
    int count;
};

class QuadtreeCrowdTest : public testing::TestWithParam<CrowdCase>
{
};

// Values that no split can separate must stay in one leaf instead of splitting without end.
TEST_P(QuadtreeCrowdTest, InseparablePositionsStayInOneLeaf)
{
    const CrowdCase& c = GetParam();
    IntTree tree(c.boundaries);
    std::vector<int> values;
    for (int i = 0; i < c.count; ++i)
    {
        const float x = c.x + static_cast<float>(i % 4) * c.step;
        ASSERT_TRUE(tree.Insert(x, c.y, i)) << i;
        values.push_back(i);
    }
    EXPECT_EQ(tree.Count(), c.count);
    EXPECT_LE(MaxDepth(tree), IntTree::kMaxDepth);
    EXPECT_THAT(FindAll(tree, c.boundaries), UnorderedElementsAreArray(values));

    for (int i = 0; i < c.count; ++i)
    {
        const float x = c.x + static_cast<float>(i % 4) * c.step;
        ASSERT_TRUE(tree.Remove(x, c.y, 0)) << i;
    }
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.Children(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuadtreeCrowdTest,
    testing::Values(CrowdCase{"OnePositionInside", engine::Rect(0, 0, 1000, 1000), 500, 500, 0, 200},
                    CrowdCase{"OnePositionOnTheMinCorner", engine::Rect(0, 0, 1000, 1000), 0, 0, 0, 200},
                    // Neighbouring floats far from zero, closer than any quadrant the split can make.
                    CrowdCase{"AdjacentFloatsFarOut", engine::Rect(1000000, 1000000, 1000, 1000), 1000500,
                              1000500, 0.0625f, 200}),
    [](const testing::TestParamInfo<CrowdCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Veldra
