/*
 * Follows culling distances from their source to the camera and light that use them, and
 * reflection probes from placement to being switched by distance. Camera distances start from the
 * terrain's width, shadow distances from the quality setting; both are scaled by the class of the
 * layer, and SimpleCameraLayerCulling hands them on when it is enabled. Probes come from
 * ReflectionProbeUtils, which can add a ReflectionProbeCuller that compares the camera's distance
 * with a limit at intervals. Those tests therefore step the engine past the longest interval
 * before they look. The planar reflection test covers a missing camera and the detection of
 * movement.
 */
#include "environment/ReflectionProbeCuller.h"
#include "environment/ReflectionProbeUtils.h"
#include "environment/SimpleCameraLayerCulling.h"
#include "environment/VeldraPlanarReflectionsHD.h"
#include "environment/VeldraSceneCullingProfile.h"
#include "environment/VeldraSceneProfile.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/ReflectionProbe.h"
#include "support/EngineTest.h"
#include "world/streaming/VeldraGlobal.h"

namespace Veldra
{
namespace
{
using engine::Vector3;
using Target = VeldraConstants::EnvironmentTarget;

// Layer numbers, used as indices into the distance arrays of the profile, the camera and the
// light.
constexpr int kSmall = 8, kMedium = 9, kLarge = 10;

class ReflectionAndCullingTest : public testing_support::EngineTest
{
protected:
    engine::Camera* MakeCamera(Vector3 position = {})
    {
        engine::SceneObject* object = Make("Main Camera");
        object->SetTag("MainCamera");
        object->Node().SetPosition(position);
        return object->AddComponent<engine::Camera>();
    }
    engine::Terrain* MakeTerrain(float width, float height = 100.0f)
    {
        auto* terrain = Make("Terrain")->AddComponent<engine::Terrain>();
        // The grid has 17 samples along each side. The width is what camera culling is scaled
        // from, and the height turns a stored sample into metres: 0.3 of 100 is 30 m.
        terrain->SetGrid(engine::HeightGrid(17, {width, height, width}));
        return terrain;
    }
    VeldraGlobal* MakeGlobal()
    {
        auto* global = Make("Veldra Global")->AddComponent<VeldraGlobal>();
        global->m_sceneProfile = std::make_shared<VeldraSceneProfile>();
        return global;
    }
};

TEST(CullingValuesTest, ClassesTargetsAndRoundingHalvesToEven)
{
    // The expected values fit width times class share divided by target divisor. The shares are
    // 1/5 for small, 1/3 for medium and 1 for large; the divisors are 8 for UltraLight, 5 for
    // MobileAndVR, 1.5 for Desktop and 1 for the last two targets. Medium on Desktop is 1024 / 3 /
    // 1.5 = 227.56, so 228. The rows ending in .5 go down to 102 and up to 104, which neither
    // rounding halves up nor rounding them down would give.
    const struct
    {
        float width;
        Target target;
        const char* layer;
        float expected;
    } cases[] = {
        {1024, Target::MobileAndVR, "HV_Object_Small", 41},  // 40.96
        {1024, Target::MobileAndVR, "HV_Object_Medium", 68}, // 68.27
        {1024, Target::MobileAndVR, "HV_Object_Large", 205}, // 204.8
        {512.5f, Target::MobileAndVR, "HV_Object_Large", 102}, // 102.5: halves go to the even one
        {517.5f, Target::MobileAndVR, "HV_Object_Large", 104}, // 103.5
        {1024, Target::UltraLight, "HV_Object_Small", 26},   // 25.6
        {1024, Target::Desktop, "HV_Object_Medium", 228},    // 227.56
        {1024, Target::PowerfulDesktop, "HV_Object_Large", 1024},
        {1024, Target::Custom, "HV_Object_Small", 205},
        {1024, Target::MobileAndVR, "Default", 0},
        {1024, Target::MobileAndVR, "Water", 0},
        {1024, Target::MobileAndVR, "HV_VFX", 0},
        {1024, Target::MobileAndVR, "hv_object_small", 0}, // names are exact
        {1024, Target::MobileAndVR, "", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.layer) + " " + std::to_string(c.width));
        // A layer name without a class has to come out as distance 0, so a misspelt name gives no
        // error but simply no shorter distance.
        EXPECT_EQ(VeldraSceneCullingProfile::CameraCullingValue(
                      c.width, c.target, VeldraSceneCullingProfile::ClassFactor(c.layer)),
                  c.expected);
    }
}

TEST_F(ReflectionAndCullingTest, ShadowDistancesFollowTheClassesOfTheLayers)
{
    // Set before UpdateShadow, which needs neither terrain nor global object here. The same class
    // shares apply as for the camera: 150 / 5 = 30, 150 / 3 = 50 and 150 itself.
    E().App().Quality().shadowDistance = 150.0f;
    VeldraSceneCullingProfile profile;
    profile.UpdateShadow();
    EXPECT_EQ(profile.m_shadowLayerDistances[kSmall], 30.0f);
    EXPECT_EQ(profile.m_shadowLayerDistances[kMedium], 50.0f);
    EXPECT_EQ(profile.m_shadowLayerDistances[kLarge], 150.0f);
    for (int layer : {0, 1, 2, 4, 5, 11, 31})
        EXPECT_EQ(profile.m_shadowLayerDistances[layer], 0.0f) << "layer " << layer;
}

TEST_F(ReflectionAndCullingTest, TheCameraGetsTheProfilesDistancesOrNoneWhenSwitchedOff)
{
    MakeGlobal();
    MakeTerrain(1024.0f);
    engine::Light* sun = Make("Directional Light")->AddComponent<engine::Light>();
    E().App().Quality().shadowDistance = 150.0f;
    engine::Camera* camera = MakeCamera();
    // The object is inactive while the component is added, so the distances are applied by the
    // activation, when terrain, global object and light are already there. No step follows, so
    // they must be in place at once.
    camera->Object().SetActive(false);
    auto* culling = camera->Object().AddComponent<SimpleCameraLayerCulling>();
    camera->Object().SetActive(true);
    // The game has no toolkit settings: a new record's target (desktop) stands in.
    EXPECT_EQ(camera->LayerCullDistances()[kSmall], 137.0f); // 1024 / 7.5 = 136.5
    // Large has the full share, so only the desktop divisor applies: 1024 / 1.5 = 682.67.
    EXPECT_EQ(camera->LayerCullDistances()[kLarge], 683.0f);
    EXPECT_EQ(camera->LayerCullDistances()[0], 0.0f);
    EXPECT_EQ(sun->LayerShadowCullDistances()[kMedium], 50.0f);

    // The flag is changed while the component is disabled, so enabling it again is what has to act
    // on it. The distances set earlier, such as 137, must be cleared and not left on the camera.
    culling->SetEnabled(false);
    culling->m_applyToGameCamera = false;
    culling->SetEnabled(true);
    for (float d : camera->LayerCullDistances())
        EXPECT_EQ(d, 0.0f);
}

TEST_F(ReflectionAndCullingTest, WithoutATerrainOrSceneProfileTheClassedLayersKeepTheFarPlane)
{
    VeldraSceneCullingProfile profile;
    // A marker value that tells the two outcomes apart: the first update must leave the 7 alone,
    // the second must overwrite it with 0.
    profile.m_layerDistances[kSmall] = 7.0f;
    profile.UpdateCulling(nullptr); // no global object, no scene profile: nothing changes
    EXPECT_EQ(profile.m_layerDistances[kSmall], 7.0f);
    MakeGlobal();
    profile.UpdateCulling(nullptr); // a profile, but no terrain: defaults
    for (float d : profile.m_layerDistances)
        EXPECT_EQ(d, 0.0f);
}

TEST_F(ReflectionAndCullingTest, ProbesArePlacedAboveTheSeaOrTheGround)
{
    engine::Terrain* terrain = MakeTerrain(256.0f, 100.0f);
    std::vector<float> heights(17 * 17, 0.3f); // 30 m everywhere
    terrain->MutableGrid().SetHeights(heights);
    terrain->MarkChanged();
    const ReflectionProbeData data;
    // With the sea level active, the probe sits 1.8 above the higher of ground and sea, and its
    // centre is shifted down by the ground height plus 1.8. Ground at 30 under a sea at 80 gives
    // 81.8 and -31.8. Without a terrain the ground counts as 0.
    const struct
    {
        const char* name;
        const engine::Terrain* terrain;
        bool seaLevelActive;
        float seaLevel;
        float y, centreY;
    } cases[] = {
        {"high above the sea", terrain, false, 50.0f, 550.2f, 0.0f},
        {"above the ground", terrain, true, 10.0f, 31.8f, -31.8f},
        {"ground under the sea", terrain, true, 80.0f, 81.8f, -31.8f},
        {"no terrain", nullptr, true, 0.0f, 1.8f, -1.8f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::ReflectionProbe* probe = ReflectionProbeUtils::CreateReflectionProbe(
            {100, 0, 120}, {50, 60, 70}, c.terrain, data, c.seaLevelActive, c.seaLevel, nullptr, false);
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->Object().Name(), "Global Generated Reflection Probe");
        EXPECT_FLOAT_EQ(probe->Node().Position().y, c.y);
        EXPECT_FLOAT_EQ(probe->center.y, c.centreY);
        EXPECT_EQ(probe->Node().Position().x, 100.0f);
        // From here on the values come from the default data or the arguments, so they are the
        // same in each row whatever the height.
        EXPECT_EQ(probe->resolution, 64);
        EXPECT_EQ(probe->shadowDistance, 100.0f);
        EXPECT_EQ(probe->size, (Vector3{50, 60, 70}));
        EXPECT_EQ(probe->blendDistance, 0.0f);
        EXPECT_TRUE(probe->hdr);
        EXPECT_TRUE(probe->Enabled());
    }
}

TEST_F(ReflectionAndCullingTest, ACulledProbeIsOffAtTheExactDistanceAndRendersAgainWhenNear)
{
    MakeGlobal();
    engine::Camera* camera = MakeCamera({0, 0, 0});
    const ReflectionProbeData data;
    // The last argument asks for the culler. With no terrain and the sea at 0 the probe is placed
    // at height 1.8, which makes the distance slightly more than 650.
    engine::ReflectionProbe* probe = ReflectionProbeUtils::CreateReflectionProbe(
        {0, 0, 650}, {10, 10, 10}, nullptr, data, true, 0.0f, nullptr, false, true);
    auto* culler = probe->Object().GetComponent<ReflectionProbeCuller>();
    ASSERT_NE(culler, nullptr);
    // 650 m away in the plane, 1.8 m up: beyond the limit at once.
    E().Step();
    EXPECT_FALSE(probe->Enabled());
    // Brings the probe down to the camera's height, so that the distance is exactly 650.
    probe->Object().Node().SetPosition({0, 0, 650});
    camera->Node().SetPosition({0, 0, 0});
    E().StepSeconds(2.0); // more than the longest period, 10 ticks of 0.15 s
    // The probe was already off, so the measured distance is what proves that a new check has run.
    EXPECT_FLOAT_EQ(culler->currentDistance, 650.0f);
    EXPECT_FALSE(probe->Enabled()) << "exactly at the limit counts as too far";

    // Coming back within range, at 640 m, must also request a render, so the count is taken before
    // the move.
    const int before = probe->RequestedRenders();
    camera->Node().SetPosition({0, 0, 10});
    E().StepSeconds(2.0);
    EXPECT_TRUE(probe->Enabled());
    EXPECT_GT(probe->RequestedRenders(), before);
    EXPECT_GE(culler->checkPeriod, 5);
    EXPECT_LT(culler->checkPeriod, 10);
}

TEST_F(ReflectionAndCullingTest, CullersWithoutTheGlobalObjectUseTheEnginesMainCamera)
{
    MakeCamera({0, 0, 0});
    const ReflectionProbeData data;
    engine::ReflectionProbe* probe = ReflectionProbeUtils::CreateReflectionProbe(
        {0, 0, 900}, {10, 10, 10}, nullptr, data, true, 0.0f, nullptr, false, true);
    // No global object exists in this scene, so the camera has to come from the engine. The flag
    // shows that one was found, and 900 m is beyond the 650 m limit.
    E().StepSeconds(0.5);
    EXPECT_TRUE(probe->Object().GetComponent<ReflectionProbeCuller>()->m_veldraGlobalCameraExists);
    EXPECT_FALSE(probe->Enabled());
}

TEST_F(ReflectionAndCullingTest, PlanarReflectionsReportAMissingCameraAndDropRequests)
{
    auto* planar = Make("Veldra HD Planar Reflections")->AddComponent<VeldraPlanarReflectionsHD>();
    // The request is made while no camera is set. The next step must report that once and clear
    // the request, so it does not wait for a camera to turn up.
    planar->RequestRender();
    E().Step();
    EXPECT_EQ(m_log.Count(engine::LogLevel::Error,
                          "The main camera is null. The position check will always return false if the camera "
                          "value is null. Please make sure the camera value has been set if you're using 'Use "
                          "Position Check'"),
              1);
    EXPECT_FALSE(planar->m_requestRender);

    planar->m_mainCamera = MakeCamera({1, 2, 3});
    // CameraHasMoved also remembers the pose it has just seen, so a second call without movement
    // returns false. Turning alone counts as movement. With the position check off it returns true
    // even for a camera that stands still.
    EXPECT_TRUE(planar->CameraHasMoved());
    EXPECT_FALSE(planar->CameraHasMoved());
    planar->m_mainCamera->Node().SetRotation(engine::Quaternion::Euler(0, 30, 0));
    EXPECT_TRUE(planar->CameraHasMoved());
    planar->m_usePositionCheck = false;
    EXPECT_TRUE(planar->CameraHasMoved());
}

} // namespace
} // namespace Veldra
