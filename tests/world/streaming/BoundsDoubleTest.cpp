/*
 * Checks the double-precision vector and box types against the engine's float ones: arithmetic and
 * comparisons have to stay in double, while conversion to engine types and Encapsulate have to
 * round to float. Expected vectors are compared exactly, and many cases use a number that changes
 * when rounded, so a stray float in a calculation fails a test. Boxes are either plain locals or
 * held through BoundsDoubleRef, where a change made by one holder is seen by the others.
 */
#include "world/streaming/BoundsDouble.h"

#include "world/streaming/Vector2Double.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <type_traits>

namespace Veldra
{
namespace
{

constexpr double kUnrepresentable = 16777217.0; // 2^24 + 1: the first integer a float cannot hold

// Compares exactly, with no tolerance, so even one rounding step fails. A vector holding NaN can't
// match, because NaN equals nothing; such a result has to be checked member by member with
// std::isnan.
MATCHER_P3(IsVector, x, y, z, "")
{
    return arg.x == x && arg.y == y && arg.z == z;
}

TEST(Vector3DoubleTest, ConvertsToFloatsByRoundingAndBackByWidening)
{
    // 16777217 lies midway between the floats 16777216 and 16777218. The tie goes to the even
    // mantissa, which gives 16777216 for either sign.
    const engine::Vector3 f = Vector3Double(kUnrepresentable, 0.1, -kUnrepresentable);
    EXPECT_EQ(f.x, 16777216.0f);
    EXPECT_EQ(f.y, 0.1f);
    EXPECT_EQ(f.z, -16777216.0f);

    // Widening brings no precision back: x becomes the double value of 0.1f, which is not the
    // double 0.1.
    const Vector3Double wide = engine::Vector3(0.1f, 1.5f, -2.0f);
    EXPECT_THAT(wide, IsVector(static_cast<double>(0.1f), 1.5, -2.0));
    EXPECT_THAT(Vector3Double(0.1f, 1.5f, -2.0f), IsVector(static_cast<double>(0.1f), 1.5, -2.0));
    EXPECT_THAT(Vector3Double(3, 4), IsVector(3.0, 4.0, 0.0));
    EXPECT_THAT(Vector3Double::zero(), IsVector(0.0, 0.0, 0.0));
    EXPECT_EQ(Vector3Double::kEpsilon, 1e-05f);
    EXPECT_EQ(Vector2Double(kUnrepresentable, -0.1).y, -0.1);
}

TEST(Vector3DoubleTest, ArithmeticStaysInDouble)
{
    EXPECT_EQ(Vector3Double(kUnrepresentable, 0, 0).magnitude(), kUnrepresentable);
    EXPECT_EQ(Vector3Double(3, 4, 12).magnitude(), 13.0);
    // Squares of 1e20 overflow a float but not a double.
    EXPECT_DOUBLE_EQ(Vector3Double(1e20, 1e20, 0).magnitude(), std::sqrt(2.0) * 1e20);
    // In float the first operand would already be 16777216, so the difference would come out as
    // 16777215, and the sum as 16777216 instead of 16777218.
    EXPECT_THAT(Vector3Double(kUnrepresentable, 1, 2) - Vector3Double(1, 1, 1), IsVector(16777216.0, 0, 1));
    EXPECT_THAT(Vector3Double(kUnrepresentable, 1, 2) + Vector3Double(1, 1, 1), IsVector(16777218.0, 2, 3));
    EXPECT_THAT(2.0 * Vector3Double(1, -2, 3), IsVector(2, -4, 6));
    EXPECT_THAT(Vector3Double(1, -2, 3) * 0.5, IsVector(0.5, -1, 1.5));
    EXPECT_THAT(Vector3Double(1, -2, 3) / 4.0, IsVector(0.25, -0.5, 0.75));
    EXPECT_THAT(-Vector3Double(1, -2, 3), IsVector(-1, 2, -3));
}

TEST(Vector3DoubleTest, DivisionByZeroFollowsIeee)
{
    const Vector3Double q = Vector3Double(1, -1, 0) / 0.0;
    EXPECT_EQ(q.x, std::numeric_limits<double>::infinity());
    EXPECT_EQ(q.y, -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(q.z));
}

TEST(BoundsDoubleTest, OwnersOfOneBoxSeeEachOthersChanges)
{
    static_assert(!std::is_copy_constructible_v<BoundsDouble>,
                  "a copy would stop seeing the owners' changes");

    const BoundsDoubleRef loaderBox = MakeBoundsDouble(Vector3Double(0, 0, 0), Vector3Double(10, 10, 10));
    const BoundsDoubleRef managerView = loaderBox;
    loaderBox->center(Vector3Double(100, 0, 0));
    // Size is the full edge length and extents are half of it, so 20 written through one handle
    // reads as 10 through the other. The centre written before has to survive the resize.
    managerView->size(Vector3Double(20, 20, 20));
    EXPECT_THAT(managerView->center(), IsVector(100, 0, 0));
    EXPECT_THAT(loaderBox->extents(), IsVector(10, 10, 10));

    // Clone starts with the same size but is detached: moving it to -5 leaves the shared box at
    // 100.
    const BoundsDoubleRef copy = loaderBox->Clone();
    copy->center(Vector3Double(-5, 0, 0));
    EXPECT_THAT(loaderBox->center(), IsVector(100, 0, 0));
    EXPECT_THAT(copy->extents(), IsVector(10, 10, 10));
}

struct IntersectCase
{
    const char* name;
    Vector3Double center, size;
    engine::Bounds other;
    bool expected;
};

class BoundsIntersectTest : public testing::TestWithParam<IntersectCase>
{
};

// Both boxes are closed, so touching counts as intersecting, even at a single corner, and a gap on
// one axis is enough to part them.
TEST_P(BoundsIntersectTest, FacesCountAndLimitsCompareInDouble)
{
    const BoundsDouble box(GetParam().center, GetParam().size);
    EXPECT_EQ(box.Intersects(GetParam().other), GetParam().expected);
}

// In SharedFace the boxes span -1 to 1 and 1 to 3 in x and meet at 1. In NotRoundedBeforeComparing
// this box starts at 16777217 and the other ends at 16777216; as a float the start would be
// 16777216 too, and the boxes would seem to touch.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundsIntersectTest,
    testing::Values(
        IntersectCase{"Overlapping", {0, 0, 0}, {2, 2, 2}, engine::Bounds({1, 1, 1}, {2, 2, 2}), true},
        IntersectCase{"SharedFace", {0, 0, 0}, {2, 2, 2}, engine::Bounds({2, 0, 0}, {2, 2, 2}), true},
        IntersectCase{"SharedCorner", {0, 0, 0}, {2, 2, 2}, engine::Bounds({2, 2, 2}, {2, 2, 2}), true},
        IntersectCase{"ApartOnOneAxis", {0, 0, 0}, {2, 2, 2}, engine::Bounds({0, 0, 2.5f}, {2, 2, 2}), false},
        IntersectCase{
            "ZeroExtentsInside", {0.5, 0.5, 0.5}, {0, 0, 0}, engine::Bounds({0, 0, 0}, {2, 2, 2}), true},
        IntersectCase{
            "ZeroExtentsOnAFace", {1, 0.5, 0.5}, {0, 0, 0}, engine::Bounds({0, 0, 0}, {2, 2, 2}), true},
        IntersectCase{
            "ZeroExtentsOutside", {1.5, 0.5, 0.5}, {0, 0, 0}, engine::Bounds({0, 0, 0}, {2, 2, 2}), false},
        // Rounded to a float this box's min would touch the other box; in double it stays clear.
        IntersectCase{"NotRoundedBeforeComparing",
                      {kUnrepresentable + 1.0, 0, 0},
                      {2, 2, 2},
                      engine::Bounds({16777215.0f, 0, 0}, {2, 2, 2}),
                      false}),
    [](const testing::TestParamInfo<IntersectCase>& info) { return std::string(info.param.name); });

TEST(BoundsDoubleTest, ContainsBothFacesAndNothingBeyond)
{
    const BoundsDouble box({0, 0, 0}, {2, 4, 6});
    struct Case
    {
        Vector3Double p;
        bool inside;
    };
    // The limits are 1, 2 and 3 either side of the origin. nextafter gives the closest double
    // beyond a face, which would round back onto the face in float, so these rows fail if the test
    // narrows its input or allows a tolerance. A NaN coordinate has to count as outside.
    const Case cases[] = {
        {{0, 0, 0}, true},
        {{1, 0, 0}, true},
        {{-1, -2, -3}, true},
        {{1, 2, 3}, true},
        {{std::nextafter(1.0, 2.0), 0, 0}, false},
        {{0, 0, std::nextafter(-3.0, -4.0)}, false},
        {{0, std::numeric_limits<double>::quiet_NaN(), 0}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(box.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y << ", " << c.p.z;
    }

    // A box of zero extents holds exactly its centre.
    const BoundsDouble point({kUnrepresentable, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(point.Contains({kUnrepresentable, 0, 0}));
    // The next double below the centre rounds to the same float as the centre does, so only a
    // comparison in double tells them apart.
    EXPECT_FALSE(point.Contains({std::nextafter(kUnrepresentable, 0.0), 0, 0}));
}

TEST(BoundsDoubleTest, FloatBoxRoundsCentreAndSizeSeparately)
{
    // Centre and size each go from 16777217 to 16777216. Rounding the limits instead would turn
    // 8388608.5 and 25165825.5 into 8388608 and 25165826, a size of 16777218.
    const BoundsDouble box({kUnrepresentable, 0.1, 0}, {kUnrepresentable, 2, 0.2});
    const auto f = static_cast<engine::Bounds>(box);
    EXPECT_EQ(f.center.x, 16777216.0f);
    EXPECT_EQ(f.center.y, 0.1f);
    EXPECT_EQ(f.Size().x, 16777216.0f);
    EXPECT_EQ(f.extents.z, 0.1f);

    const BoundsDouble back(f);
    EXPECT_THAT(back.center(), IsVector(16777216.0, static_cast<double>(0.1f), 0.0));
    EXPECT_THAT(back.size(), IsVector(16777216.0, 2.0, static_cast<double>(0.2f)));
}

TEST(BoundsDoubleTest, WritingOneLimitKeepsTheOther)
{
    BoundsDouble box({0, 0, 0}, {2, 2, 2});
    EXPECT_THAT(box.min(), IsVector(-1, -1, -1));
    // Moving min to -3 while max stays at 1 puts the centre at -1, so a limit setter has to
    // recompute both centre and extents.
    box.min({-3, -1, -1});
    EXPECT_THAT(box.max(), IsVector(1, 1, 1));
    EXPECT_THAT(box.center(), IsVector(-1, 0, 0));
    box.max({5, 1, 1});
    EXPECT_THAT(box.min(), IsVector(-3, -1, -1));
    // The box now spans -3 to 5 in x; resizing works around its centre, 1, and keeps neither
    // limit.
    box.size({2, 2, 2});
    EXPECT_THAT(box.center(), IsVector(1, 0, 0));
    EXPECT_THAT(box.extents(), IsVector(1, 1, 1));
    box.SetMinMax({kUnrepresentable, 0, 0}, {kUnrepresentable + 2.0, 2, 4});
    EXPECT_THAT(box.center(), IsVector(kUnrepresentable + 1.0, 1, 2));
}

TEST(BoundsDoubleTest, EncapsulateGrowsInFloats)
{
    // A fresh box keeps the origin.
    BoundsDouble grown;
    // The default box is a point at the origin, not an empty box, so 0 stays one of the limits on
    // each axis.
    grown.Encapsulate(engine::Vector3(4, 2, -6));
    EXPECT_THAT(grown.min(), IsVector(0, 0, -6));
    EXPECT_THAT(grown.max(), IsVector(4, 2, 0));

    // A point already inside still rounds limits a float cannot hold.
    BoundsDouble inside;
    inside.SetMinMax({0.1, 0.1, 0.1}, {1, 1, 1});
    inside.Encapsulate(Vector3Double(0.5, 0.5, 0.5));
    EXPECT_EQ(inside.min().x, static_cast<double>(0.1f));
    EXPECT_NE(inside.min().x, 0.1);
    EXPECT_THAT(inside.max(), IsVector(1, 1, 1));

    // A double point is rounded before it counts.
    BoundsDouble far;
    far.Encapsulate(Vector3Double(kUnrepresentable, 0, 0));
    EXPECT_EQ(far.max().x, 16777216.0);

    // A float box contributes its two float corners.
    BoundsDouble fromFloat;
    // Centre 10 and size 4 give corners at 8 and 12 in x; min x is still 0 because of the starting
    // point.
    fromFloat.Encapsulate(engine::Bounds({10, 0, 0}, {4, 2, 2}));
    EXPECT_THAT(fromFloat.min(), IsVector(0, -1, -1));
    EXPECT_THAT(fromFloat.max(), IsVector(12, 1, 1));

    // Another double box contributes its rounded min and max: 16777220.5 becomes 16777220.
    BoundsDouble fromDouble({0, 0, 0}, {2, 2, 2});
    fromDouble.Encapsulate(BoundsDouble({kUnrepresentable + 2.0, 0, 0}, {3, 2, 2}));
    EXPECT_THAT(fromDouble.min(), IsVector(-1, -1, -1));
    EXPECT_THAT(fromDouble.max(), IsVector(16777220.0, 1, 1));

    // Encapsulating a box in itself only rounds its limits.
    BoundsDouble self;
    self.SetMinMax({0.1, 0, 0}, {kUnrepresentable, 1, 1});
    // The argument is the box being changed, so its limits must not be read after they have been
    // half updated.
    self.Encapsulate(self);
    EXPECT_THAT(self.min(), IsVector(static_cast<double>(0.1f), 0, 0));
    EXPECT_THAT(self.max(), IsVector(16777216.0, 1, 1));

    // A NaN point leaves the limits as they were (rounded).
    BoundsDouble nan({0, 0, 0}, {2, 2, 2});
    nan.Encapsulate(engine::Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    EXPECT_THAT(nan.min(), IsVector(-1, -1, -1));
    EXPECT_THAT(nan.max(), IsVector(1, 1, 1));
}

} // namespace
} // namespace Veldra
