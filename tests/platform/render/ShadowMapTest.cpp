#include "platform/render/ShadowMap.h"

#include "platform/render/OffscreenSurface.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
using engine::Matrix4;
using engine::OffscreenSurface;
using engine::ShadowMap;
using engine::Vector3;

constexpr int Tile = 512;
constexpr float Distance = 150.0f;

ShadowMap::Eye DrivingEye()
{
    ShadowMap::Eye eye;
    eye.position = {0, 10, 0};
    eye.forward = {0, 0, 1};
    eye.right = {1, 0, 0};
    eye.up = {0, 1, 0};
    eye.aspect = 16.0f / 9.0f;
    return eye;
}

Vector3 SunDirection()
{
    return Vector3{0.3f, -1.0f, 0.4f}.Normalized();
}

// True when every corner of the eye's slice `index` lands inside that cascade's tile of the
// texture (its share of u, all of v, depth within the range drawn).
bool TileCoversSlice(const ShadowMap& map, const ShadowMap::Eye& eye, int index)
{
    const float start = index == 0 ? eye.nearPlane : map.CascadeEnds()[static_cast<std::size_t>(index - 1)];
    const float end = map.CascadeEnds()[static_cast<std::size_t>(index)];
    const float share = 1.0f / static_cast<float>(map.Cascades());
    for (const float depth : {start, end})
        for (const float sx : {-1.0f, 1.0f})
            for (const float sy : {-1.0f, 1.0f})
            {
                const float halfHeight = depth * eye.tanHalfFovY;
                const Vector3 corner = eye.position + eye.forward * depth +
                                       eye.right * (sx * halfHeight * eye.aspect) +
                                       eye.up * (sy * halfHeight);
                const Vector3 t = map.TextureMatrix(index).TransformPoint(corner);
                const float u0 = share * static_cast<float>(index);
                if (t.x < u0 || t.x > u0 + share || t.y < 0.0f || t.y > 1.0f || t.z < 0.0f || t.z > 1.0f)
                    return false;
            }
    return true;
}

class ShadowMapTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_surface = OffscreenSurface::Create(); }
    static void TearDownTestSuite() { s_surface.reset(); }
    void SetUp() override
    {
        ASSERT_NE(s_surface, nullptr) << "no off-screen OpenGL context";
        m_map = ShadowMap::Create(s_surface->Gl(), Tile, 2);
        ASSERT_NE(m_map, nullptr);
    }
    void TearDown() override { m_map.reset(); }

    // Drives the eye on in small steps, fitting each frame, until the far slice's tile leaves the
    // place it had; false if it never does.
    bool DriveUntilTheFarTileSteps(ShadowMap::Eye& eye)
    {
        const Matrix4 start = m_map->LightViewProjection(1);
        for (int frame = 0; frame < 400; ++frame)
        {
            eye.position = eye.position + Vector3{0.05f, 0.0f, 0.33f};
            m_map->Fit(eye, Distance, SunDirection());
            if (m_map->LightViewProjection(1).m != start.m)
                return true;
        }
        return false;
    }

    static inline std::unique_ptr<OffscreenSurface> s_surface;
    std::unique_ptr<ShadowMap> m_map;
};

TEST_F(ShadowMapTest, AHeldCascadeKeepsTheMatricesItsTileWasDrawnWithAndStillCoversItsSlice)
{
    ShadowMap::Eye eye = DrivingEye();
    m_map->Fit(eye, Distance, SunDirection());
    EXPECT_FALSE(m_map->Hold(1)) << "nothing was placed before the first fit";

    // Drive on in small steps until the far slice's tile steps to its next place.
    m_map->Fit(eye, Distance, SunDirection());
    const Matrix4 drawnWith = m_map->LightViewProjection(1);
    const Matrix4 drawnTexture = m_map->TextureMatrix(1);
    const Matrix4 nearBefore = m_map->LightViewProjection(0);
    ASSERT_TRUE(DriveUntilTheFarTileSteps(eye)) << "the far tile never stepped";
    const Matrix4 fitted = m_map->LightViewProjection(1);

    ASSERT_TRUE(m_map->Hold(1)) << "a tile that just stepped can stay a frame longer";
    EXPECT_EQ(m_map->LightViewProjection(1).m, drawnWith.m) << "drawn and looked up with the same matrix";
    EXPECT_EQ(m_map->TextureMatrix(1).m, drawnTexture.m);
    EXPECT_TRUE(TileCoversSlice(*m_map, eye, 1)) << "the held tile still holds its whole slice";
    EXPECT_NE(m_map->LightViewProjection(0).m, nearBefore.m) << "the other slice keeps its new fit";

    // Next frame the held tile is placed anew.
    m_map->Fit(eye, Distance, SunDirection());
    EXPECT_EQ(m_map->LightViewProjection(1).m, fitted.m);
}

TEST_F(ShadowMapTest, AHoldIsRefusedWhereTheEarlierTileWouldNotCoverTheSlice)
{
    struct Case
    {
        const char* what;
        Vector3 move;
        Vector3 direction;
    };
    const Case cases[] = {
        {"a jump of the eye past the spare room", {10, 0, 0}, SunDirection()},
        {"a turned light", {0, 0, 0}, Vector3{-0.3f, -1.0f, 0.4f}.Normalized()},
    };
    for (const Case& c : cases)
    {
        ShadowMap::Eye eye = DrivingEye();
        m_map->Fit(eye, Distance, SunDirection());
        eye.position = eye.position + c.move;
        m_map->Fit(eye, Distance, c.direction);
        const Matrix4 fitted = m_map->LightViewProjection(0);
        EXPECT_FALSE(m_map->Hold(0)) << c.what;
        EXPECT_EQ(m_map->LightViewProjection(0).m, fitted.m) << c.what << ": the new fit stays";
        EXPECT_TRUE(TileCoversSlice(*m_map, eye, 0)) << c.what;
    }
}

TEST_F(ShadowMapTest, TheFarSliceGroundDrawnInPartsIsTakenUpOnlyWhenWholeForTheSameInputs)
{
    ASSERT_EQ(m_map->PartedCascade(), 1);
    ShadowMap::Eye eye = DrivingEye();
    // What GroundUnchanged keeps is swapped out, so each frame's inputs are made afresh.
    const auto changed = [&](std::uint32_t inputs)
    {
        std::vector<std::uint32_t> key{inputs};
        return !m_map->GroundUnchanged(1, key);
    };
    // A frame of the far slice's ground in parts: held, then one band drawn, or true when every
    // band was and the ground is taken up.
    const auto part = [&]
    {
        EXPECT_TRUE(m_map->HoldForParts());
        if (m_map->TakeUpGroundParts())
            return true;
        m_map->BeginGroundPart();
        m_map->EndGroundPart();
        return false;
    };
    m_map->Fit(eye, Distance, SunDirection());
    ASSERT_TRUE(changed(1)); // drawn whole
    const Matrix4 drawnWith = m_map->LightViewProjection(1);
    ASSERT_TRUE(DriveUntilTheFarTileSteps(eye)) << "the far tile never stepped";
    const Matrix4 fitted = m_map->LightViewProjection(1);

    // New inputs half way through start the parts again.
    ASSERT_TRUE(changed(2));
    EXPECT_FALSE(part());
    EXPECT_EQ(m_map->PartsLightViewProjection().m, fitted.m) << "the parts are drawn at the new place";
    for (std::uint32_t inputs : {3u, 3u})
    {
        m_map->Fit(eye, Distance, SunDirection());
        ASSERT_TRUE(changed(inputs)) << "a held tile's ground counts as changed";
        EXPECT_FALSE(part());
    }
    for (int frame = 2; frame < ShadowMap::GroundParts; ++frame)
    {
        m_map->Fit(eye, Distance, SunDirection());
        ASSERT_TRUE(changed(3));
        EXPECT_FALSE(part()) << frame;
        EXPECT_EQ(m_map->LightViewProjection(1).m, drawnWith.m) << "the tile stays where it was drawn whole";
        EXPECT_TRUE(TileCoversSlice(*m_map, eye, 1));
    }
    m_map->Fit(eye, Distance, SunDirection());
    ASSERT_TRUE(changed(3));
    EXPECT_TRUE(part()) << "every band drawn: the ground is taken up";
    EXPECT_EQ(m_map->LightViewProjection(1).m, fitted.m) << "the finished ground moves the tile";

    m_map->Fit(eye, Distance, SunDirection());
    EXPECT_FALSE(changed(3)) << "the ground finished in parts is kept";

    // An eye that jumps past the tile's spare room cannot be held: its ground is drawn whole.
    eye.position = eye.position + Vector3{40, 0, 0};
    m_map->Fit(eye, Distance, SunDirection());
    const Matrix4 jumped = m_map->LightViewProjection(1);
    ASSERT_TRUE(changed(4));
    EXPECT_FALSE(m_map->HoldForParts());
    EXPECT_EQ(m_map->LightViewProjection(1).m, jumped.m) << "the new fit stays";
}

} // namespace
