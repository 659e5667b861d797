/*
 * Renders small scenes and compares averaged blocks of pixels to check mirror-like reflections and
 * cloud cover, and counts frames to check when a probe finishes a picture. Scene builders place
 * the camera, floor, walls and sun, and the probe is added separately so that a picture without it
 * can serve as the baseline. Settings are changed between calls to Frame(), so the order of those
 * calls is part of each check. The last test needs no scene: it compares the probe renderer's face
 * axes with its face rotations.
 */
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CloudLayer.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshShape.h"
#include "platform/engine/render/ReflectionProbe.h"
#include "platform/render/ReflectionProbeRenderer.h"
#include "tests/platform/render/RendererFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
using namespace engine;

/// Mean colour of a block of the picture around (x, y), in fractions of its size.
Color MeanAround(const Image& image, float fx, float fy)
{
    // At 320 by 180, (0.75, 0.5) gives pixel (240, 90). The block reaches 4 pixels to each side
    // and is not clamped, so the centre must lie at least that far inside the picture.
    const int cx = static_cast<int>(fx * image.Width()), cy = static_cast<int>(fy * image.Height());
    Color sum{0, 0, 0, 0};
    int count = 0;
    for (int y = cy - 4; y <= cy + 4; ++y)
        for (int x = cx - 4; x <= cx + 4; ++x)
        {
            const Color c = image.GetPixel(x, y);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
            ++count;
        }
    // The block is 9 by 9, so count is 81; alpha is not averaged but set to 1.
    return {sum.r / count, sum.g / count, sum.b / count, 1};
}

class ReflectionProbeTest : public testing_support::RendererFixture
{
protected:
    void SetUp() override
    {
        // This override replaces the fixture's own set-up, which therefore has to be called
        // explicitly.
        RendererFixture::SetUp();
        // A small picture: what is checked is where colours fall, not detail.
        ui::Screen::SetSize(E(), {320.0f, 180.0f});
    }

    // A lacquered dark floor seen at a slant, a red wall ahead on the right, a blue one on the left,
    // the sun from behind.
    void BuildScene()
    {
        SceneObject* cameraObject = Make("Main Camera");
        cameraObject->Node().SetPosition({0, 2, 0});
        cameraObject->Node().SetRotation(Quaternion::Euler(25, 0, 0));
        cameraObject->AddComponent<Camera>();
        SceneObject* floor = Make("Floor");
        floor->Node().SetPosition({0, -0.1f, 20});
        floor->Node().SetLocalScale({60, 0.2f, 60});
        auto* shape = floor->AddComponent<MeshShape>();
        shape->SetColor({0.05f, 0.05f, 0.05f, 1});
        auto lacquer = std::make_shared<Material>("Lacquer");
        lacquer->SetFloat("_ReflectionStrength", 1.0f);
        shape->SetMaterial(lacquer);
        // Side is also the sign of x: the blue wall is centred at -10 and the red one at 10, each
        // 20 wide, so they meet at x = 0.
        for (float side : {-1.0f, 1.0f})
        {
            SceneObject* wall = Make(side > 0 ? "Red Wall" : "Blue Wall");
            wall->Node().SetPosition({side * 10.0f, 10, 30});
            wall->Node().SetLocalScale({20, 20, 1});
            wall->AddComponent<MeshShape>()->SetColor(side > 0 ? Color{0.9f, 0.05f, 0.05f, 1}
                                                               : Color{0.05f, 0.05f, 0.9f, 1});
        }
        SceneObject* sun = Make("Sun");
        sun->Node().SetRotation(Quaternion::Euler(40, 20, 0));
        sun->AddComponent<Light>();
    }
    ReflectionProbe* AddProbe()
    {
        SceneObject* object = Make("Probe");
        object->Node().SetPosition({0, 1, 10});
        auto* probe = object->AddComponent<ReflectionProbe>();
        // The refresh mode keeps its default here; a test that wants another sets it before its
        // first frame.
        probe->mode = ReflectionProbeMode::Realtime;
        probe->size = {80, 40, 80};
        probe->resolution = 64;
        return probe;
    }
};

TEST_F(ReflectionProbeTest, ShinySurfacesMirrorWhatTheProbeSeesOnTheRightSide)
{
    BuildScene();
    const Image plain = Frame();
    ReflectionProbe* probe = AddProbe();
    Frame();
    // The second frame also shows that the probe does not draw again: the count must still be 1.
    const Image mirrored = Frame();
    EXPECT_EQ(probe->PicturesDrawn(), 1) << "a probe refreshed on awake draws once";
    // The floor below the walls mirrors them: red on the right, blue on the left.
    const Color right = MeanAround(mirrored, 0.75f, 0.35f);
    const Color left = MeanAround(mirrored, 0.25f, 0.35f);
    const Color before = MeanAround(plain, 0.75f, 0.35f);
    EXPECT_GT(right.r, before.r + 0.1f) << "no reflection without a probe, a red one with it";
    // Comparing red with blue on each side catches a reflection that is flipped left to right.
    EXPECT_GT(right.r, right.b + 0.1f);
    EXPECT_GT(left.b, left.r + 0.1f);
}

TEST_F(ReflectionProbeTest, AProbeSlicedByFacesTakesSixFramesAndRendersAgainOnRequest)
{
    BuildScene();
    ReflectionProbe* probe = AddProbe();
    probe->timeSlicingMode = ReflectionProbeTimeSlicingMode::IndividualFaces;
    probe->refreshMode = ReflectionProbeRefreshMode::ViaScripting;
    // Seven frames are more than the six a sliced picture takes, so a probe that had started
    // unasked would have finished one.
    for (int frame = 0; frame < 7; ++frame)
        Frame();
    EXPECT_EQ(probe->PicturesDrawn(), 0) << "only drawn when asked";
    probe->RenderProbe();
    // One face is drawn per frame, and the count rises only with the sixth, so five frames leave
    // it at 0.
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_EQ(probe->PicturesDrawn(), 0);
    Frame();
    EXPECT_EQ(probe->PicturesDrawn(), 1);
}

TEST_F(ReflectionProbeTest, CloudsCoverTheSkyByTheirCoverage)
{
    SceneObject* cameraObject = Make("Main Camera");
    cameraObject->Node().SetRotation(Quaternion::Euler(-60, 0, 0)); // looking up at the sky
    cameraObject->AddComponent<Camera>();
    const Image clear = Frame();
    auto* clouds = Make("Clouds")->AddComponent<CloudLayer>();
    clouds->coverage = 1.0f;
    clouds->opacity = 1.0f;
    // With lit and shaded parts the same white, the result does not hang on how the clouds are
    // lit.
    clouds->litColor = clouds->shadeColor = {1, 1, 1, 1};
    const Image overcast = Frame();
    const Color a = MeanAround(clear, 0.5f, 0.5f), b = MeanAround(overcast, 0.5f, 0.5f);
    // Red is compared because a blue sky holds little of it, while white cloud raises it clearly.
    EXPECT_GT(b.r, a.r + 0.2f) << "white cloud over a blue sky";
    clouds->coverage = 0.0f;
    const Color c = MeanAround(Frame(), 0.5f, 0.5f);
    // A layer with no coverage must match the sky drawn before the layer existed.
    EXPECT_NEAR(c.r, a.r, 0.02f);
}

} // namespace

namespace
{
TEST(ReflectionProbeFacesTest, EachCaptureTurnLooksAlongItsFace)
{
    for (int face = 0; face < 6; ++face)
    {
        engine::Vector3 forward, up;
        engine::ReflectionProbeRenderer::FaceAxes(face, forward, up);
        const engine::Quaternion turn = engine::ReflectionProbeRenderer::FaceRotation(face);
        // Forward alone would miss a face rolled about its own axis, so up is checked too.
        const engine::Vector3 f = turn * engine::Vector3::Forward(), u = turn * engine::Vector3::Up();
        EXPECT_NEAR(engine::Vector3::Distance(f, forward), 0.0f, 1e-4f) << "face " << face;
        EXPECT_NEAR(engine::Vector3::Distance(u, up), 0.0f, 1e-4f) << "face " << face;
    }
}
} // namespace
