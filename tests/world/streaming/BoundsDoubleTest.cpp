#include "world/streaming/BoundsDouble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Veldra
{
namespace
{

constexpr double kUnrepresentable = 16777217.0; // 2^24 + 1: the first integer a float cannot hold

TEST(Vector3DoubleTest, ConvertsToFloatsByRoundingAndBackByWidening)
{
    const engine::Vector3 f = Vector3Double(kUnrepresentable, 0.1, -kUnrepresentable);
    EXPECT_EQ(f.x, 16777216.0f);
    EXPECT_EQ(f.y, 0.1f);
    EXPECT_EQ(f.z, -16777216.0f);

    const Vector3Double wide = engine::Vector3(0.1f, 1.5f, -2.0f);
    EXPECT_EQ(wide.x, static_cast<double>(0.1f));
    EXPECT_EQ(wide, Vector3Double(0.1f, 1.5f, -2.0f));
    EXPECT_EQ(Vector3Double(3, 4), Vector3Double(3.0, 4.0, 0.0));
}

TEST(Vector3DoubleTest, ArithmeticStaysInDouble)
{
    EXPECT_EQ(Vector3Double(kUnrepresentable, 0, 0).Magnitude(), kUnrepresentable);
    // Squares of 1e20 overflow a float but not a double.
    EXPECT_DOUBLE_EQ(Vector3Double(1e20, 1e20, 0).Magnitude(), std::sqrt(2.0) * 1e20);
    EXPECT_EQ(Vector3Double(kUnrepresentable, 1, 2) - Vector3Double(1, 1, 1), Vector3Double(16777216.0, 0, 1));
    EXPECT_EQ(2.0 * Vector3Double(1, -2, 3), Vector3Double(1, -2, 3) * 2.0);
    EXPECT_EQ(-Vector3Double(1, -2, 3), Vector3Double(-1, 2, -3));
}

TEST(Vector3DoubleTest, DivisionByZeroFollowsIeee)
{
    const Vector3Double q = Vector3Double(1, -1, 0) / 0.0;
    EXPECT_EQ(q.x, std::numeric_limits<double>::infinity());
    EXPECT_EQ(q.y, -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(q.z));
}

struct IntersectCase
{
    const char* name;
    BoundsDouble box;
    engine::Bounds other;
    bool expected;
};

class BoundsIntersectTest : public testing::TestWithParam<IntersectCase>
{
};

TEST_P(BoundsIntersectTest, FacesCountAndLimitsCompareInDouble)
{
    EXPECT_EQ(GetParam().box.Intersects(GetParam().other), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundsIntersectTest,
    testing::Values(
        IntersectCase{"Overlapping", BoundsDouble({0, 0, 0}, {2, 2, 2}), engine::Bounds({1, 1, 1}, {2, 2, 2}), true},
        IntersectCase{"SharedFace", BoundsDouble({0, 0, 0}, {2, 2, 2}), engine::Bounds({2, 0, 0}, {2, 2, 2}), true},
        IntersectCase{"SharedCorner", BoundsDouble({0, 0, 0}, {2, 2, 2}), engine::Bounds({2, 2, 2}, {2, 2, 2}), true},
        IntersectCase{"ApartOnOneAxis", BoundsDouble({0, 0, 0}, {2, 2, 2}),
                      engine::Bounds({0, 0, 2.5f}, {2, 2, 2}), false},
        IntersectCase{"ZeroExtentsInside", BoundsDouble({0.5, 0.5, 0.5}, {0, 0, 0}),
                      engine::Bounds({0, 0, 0}, {2, 2, 2}), true},
        IntersectCase{"ZeroExtentsOutside", BoundsDouble({1.5, 0.5, 0.5}, {0, 0, 0}),
                      engine::Bounds({0, 0, 0}, {2, 2, 2}), false},
        // Rounded to a float this box's min would touch the other box; in double it stays clear.
        IntersectCase{"NotRoundedBeforeComparing", BoundsDouble({kUnrepresentable + 1.0, 0, 0}, {2, 2, 2}),
                      engine::Bounds({16777215.0f, 0, 0}, {2, 2, 2}), false}),
    [](const testing::TestParamInfo<IntersectCase>& info) { return std::string(info.param.name); });

TEST(BoundsDoubleTest, ContainsBothFacesAndNothingBeyond)
{
    const BoundsDouble box({0, 0, 0}, {2, 4, 6});
    struct Case
    {
        Vector3Double p;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0, 0}, true},
        {{1, 0, 0}, true},
        {{-1, -2, -3}, true},
        {{1, 2, 3}, true},
        {{std::nextafter(1.0, 2.0), 0, 0}, false},
        {{0, 0, std::nextafter(-3.0, -4.0)}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(box.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y << ", " << c.p.z;
    }

    const BoundsDouble point({kUnrepresentable, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(point.Contains({kUnrepresentable, 0, 0}));
    EXPECT_FALSE(point.Contains({std::nextafter(kUnrepresentable, 0.0), 0, 0}));
}

TEST(BoundsDoubleTest, FloatBoxRoundsCentreAndSizeSeparately)
{
    const BoundsDouble box({kUnrepresentable, 0.1, 0}, {kUnrepresentable, 2, 0.2});
    const engine::Bounds f = box.ToBounds();
    EXPECT_EQ(f.center.x, 16777216.0f);
    EXPECT_EQ(f.center.y, 0.1f);
    EXPECT_EQ(f.Size().x, 16777216.0f);
    EXPECT_EQ(f.extents.z, 0.1f);

    const BoundsDouble back = BoundsDouble::FromBounds(f);
    EXPECT_EQ(back.Center(), Vector3Double(f.center));
    EXPECT_EQ(back.Size(), Vector3Double(f.Size()));
}

TEST(BoundsDoubleTest, WritingOneLimitKeepsTheOther)
{
    BoundsDouble box({0, 0, 0}, {2, 2, 2});
    box.SetMin({-3, -1, -1});
    EXPECT_EQ(box.Max(), Vector3Double(1, 1, 1));
    EXPECT_EQ(box.Center(), Vector3Double(-1, 0, 0));
    box.SetMax({5, 1, 1});
    EXPECT_EQ(box.Min(), Vector3Double(-3, -1, -1));
    box.SetSize({2, 2, 2});
    EXPECT_EQ(box.Center(), Vector3Double(1, 0, 0));
    EXPECT_EQ(box.Extents(), Vector3Double(1, 1, 1));
}

TEST(BoundsDoubleTest, EncapsulateGrowsInFloats)
{
    // A fresh box keeps the origin.
    BoundsDouble grown;
    grown.Encapsulate(engine::Vector3(4, 2, -6));
    EXPECT_EQ(grown.Min(), Vector3Double(0, 0, -6));
    EXPECT_EQ(grown.Max(), Vector3Double(4, 2, 0));

    // A point already inside still rounds limits a float cannot hold.
    BoundsDouble inside;
    inside.SetMinMax({0.1, 0.1, 0.1}, {1, 1, 1});
    inside.Encapsulate(Vector3Double(0.5, 0.5, 0.5));
    EXPECT_EQ(inside.Min().x, static_cast<double>(0.1f));
    EXPECT_NE(inside.Min().x, 0.1);
    EXPECT_EQ(inside.Max(), Vector3Double(1, 1, 1));

    // A double point is rounded before it counts.
    BoundsDouble far;
    far.Encapsulate(Vector3Double(kUnrepresentable, 0, 0));
    EXPECT_EQ(far.Max().x, 16777216.0);

    // A float box contributes its two float corners.
    BoundsDouble fromFloat;
    fromFloat.Encapsulate(engine::Bounds({10, 0, 0}, {4, 2, 2}));
    EXPECT_EQ(fromFloat.Min(), Vector3Double(0, -1, -1));
    EXPECT_EQ(fromFloat.Max(), Vector3Double(12, 1, 1));

    // Another double box contributes its rounded min and max.
    BoundsDouble fromDouble({0, 0, 0}, {2, 2, 2});
    // Its max, 16777220.5, becomes 16777220 on the way.
    fromDouble.Encapsulate(BoundsDouble({kUnrepresentable + 2.0, 0, 0}, {3, 2, 2}));
    EXPECT_EQ(fromDouble.Min(), Vector3Double(-1, -1, -1));
    EXPECT_EQ(fromDouble.Max(), Vector3Double(16777220.0, 1, 1));
}

} // namespace
} // namespace Veldra
