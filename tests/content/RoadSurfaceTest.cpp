#include "content/levels/RoadSurface.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "support/EngineTest.h"

#include <cmath>

namespace
{

using content::RoadSurface;
using engine::Vector3;

/// A straight road 4 km long along +x that climbs 1 m in 10, and a main camera above it.
class RoadSurfaceTest : public testing_support::EngineTest
{
protected:
    RoadSurfaceTest()
    {
        std::vector<Vector3> route;
        for (int i = 0; i <= 1000; ++i)
            route.push_back({4.0f * i, 0.4f * i, 0.0f});
        m_road = Make("Road")->AddComponent<RoadSurface>();
        m_road->SetRoute(route);
        m_camera = Make("Camera");
        m_camera->SetTag("MainCamera");
        m_camera->AddComponent<engine::Camera>();
    }

    /// Every shown piece: its middle lies on the road within reach of the camera.
    void ExpectPiecesAround(float cameraX)
    {
        int shown = 0;
        for (const auto& piece : m_road->Object().Children())
        {
            if (!piece->ActiveInHierarchy())
                continue;
            ++shown;
            const Vector3 at = piece->Node().Position();
            EXPECT_LE(std::abs(at.x - cameraX), RoadSurface::kReach + 1.0f);
            EXPECT_NEAR(at.z, 0.0f, 1e-3f);
            EXPECT_NEAR(at.y + 0.1f, at.x * 0.1f + 0.06f, 0.05f) << "the top follows the climb";
        }
        EXPECT_EQ(shown, m_road->ShownPieces());
    }

    RoadSurface* m_road = nullptr;
    engine::SceneObject* m_camera = nullptr;
};

TEST_F(RoadSurfaceTest, APoolOfPiecesFollowsTheCamera)
{
    m_camera->Node().SetPosition({1000, 50, 0});
    E().Step();
    // 1 km of road in 8 m pieces.
    EXPECT_NEAR(m_road->ShownPieces(), 125, 2);
    ExpectPiecesAround(1000);
    const std::size_t pool = m_road->Object().Children().size();

    m_camera->Node().SetPosition({3000, 50, 0});
    E().Step();
    ExpectPiecesAround(3000);
    EXPECT_EQ(m_road->Object().Children().size(), pool) << "the same pieces are moved, none made";

    // Past the road's end only the last stretch shows; far away, none.
    m_camera->Node().SetPosition({4300, 50, 0});
    E().Step();
    EXPECT_LT(m_road->ShownPieces(), 60);
    m_camera->Node().SetPosition({9000, 50, 9000});
    E().Step();
    EXPECT_EQ(m_road->ShownPieces(), 0);
    ExpectPiecesAround(9000);
}

} // namespace
