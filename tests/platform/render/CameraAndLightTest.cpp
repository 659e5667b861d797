/*
 * Tests camera culling, the choice of the main camera, light colour and the projection matrices by
 * their returned values, without drawing a picture. Objects come from the engine fixture, whose
 * captured log also serves to check a refused setting.
 */
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/render/Matrix4.h"
#include "support/EngineTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{
using namespace engine;

class CameraAndLightTest : public testing_support::EngineTest
{
};

TEST_F(CameraAndLightTest, CullingFollowsMaskLayerDistanceAndFarPlane)
{
    Camera* camera = Make("Camera")->AddComponent<Camera>();
    camera->SetFarClipPlane(500.0f);
    std::vector<float> distances(32, 0.0f);
    // A distance of 0 leaves the layer to the far plane, as the layer 0 cases at 499 and 501 show.
    distances[3] = 41.0f;
    camera->SetLayerCullDistances(distances);
    camera->SetCullingMask(~(1u << 5));
    struct Case
    {
        int layer;
        float distance;
        bool culled;
    };
    // The limit itself is still visible: 41.0 stays and 41.5 goes. Layer 5 is culled even at 1 m
    // because its mask bit is cleared, and layer 32 because it lies outside the 32 layers, 0 to
    // 31.
    for (const Case& c : {Case{3, 41.0f, false}, Case{3, 41.5f, true}, Case{0, 499.0f, false},
                          Case{0, 501.0f, true}, Case{5, 1.0f, true}, Case{32, 1.0f, true}})
        EXPECT_EQ(camera->IsCulled(c.layer, c.distance), c.culled) << c.layer << " " << c.distance;

    camera->SetLayerCullDistances(std::vector<float>(31, 1.0f));
    EXPECT_TRUE(m_log.Contains("Camera layer cull distances need 32 values, got 31"));
    EXPECT_EQ(camera->LayerCullDistances()[3], 41.0f) << "a refused set keeps the old values";
}

TEST_F(CameraAndLightTest, MainCameraIsTheTaggedEnabledOne)
{
    Make("Other")->AddComponent<Camera>();
    // An enabled camera without the tag does not count, not even as a fallback, which is also why
    // disabling the tagged one gives null again below.
    EXPECT_EQ(Camera::Main(E()), nullptr);
    SceneObject* tagged = Make("Main");
    tagged->SetTag("MainCamera");
    Camera* main = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(E()), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(E()), nullptr);
}

TEST_F(CameraAndLightTest, ColourTemperatureWarmsAndCools)
{
    const Color warm = Light::ColorFromTemperature(2000.0f);
    const Color neutral = Light::ColorFromTemperature(6600.0f);
    const Color cool = Light::ColorFromTemperature(15000.0f);
    EXPECT_FLOAT_EQ(warm.r, 1.0f);
    EXPECT_GT(warm.g, warm.b);
    EXPECT_GT(neutral.g, 0.95f);
    EXPECT_GT(neutral.b, 0.95f);
    EXPECT_FLOAT_EQ(cool.b, 1.0f);
    EXPECT_LT(cool.r, 0.8f);

    Light* light = Make("Sun")->AddComponent<Light>();
    light->SetIntensity(2.0f);
    light->SetColor({0.5f, 0.5f, 0.5f, 1});
    EXPECT_FLOAT_EQ(light->EffectiveColor().b, 1.0f);
    light->SetUseColorTemperature(true);
    light->SetColorTemperature(2000.0f);
    // Colour times intensity is 0.5 x 2 = 1, so what remains is the temperature colour itself.
    EXPECT_NEAR(light->EffectiveColor().b, warm.b, 1e-6f);
}

TEST_F(CameraAndLightTest, ViewProjectionPutsForwardPointsInFrontAndRightOnTheRight)
{
    const Matrix4 view = Matrix4::View({0, 0, 0}, Quaternion::Identity());
    // The view is applied first, then the projection. TransformPoint must divide by w for the
    // depth of a point 10 m ahead to fall between -1 and 1.
    const Matrix4 viewProjection = Matrix4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f) * view;
    const Vector3 ahead = viewProjection.TransformPoint({0, 0, 10});
    const Vector3 right = viewProjection.TransformPoint({1, 0, 10});
    const Vector3 up = viewProjection.TransformPoint({0, 1, 10});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_GT(ahead.z, -1.0f);
    EXPECT_LT(ahead.z, 1.0f);
    EXPECT_GT(right.x, 0.0f);
    EXPECT_GT(up.y, 0.0f);
    const Matrix4 roundTrip = viewProjection * viewProjection.Inverse();
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(roundTrip.At(i, i), 1.0f, 1e-4f);
}

} // namespace
