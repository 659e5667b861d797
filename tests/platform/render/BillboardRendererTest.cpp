/*
 * Renders a single particle and judges it by the colour of a few pixels. BuildScene places the
 * camera and the particle, and the test then changes the material and the scene step by step,
 * drawing a new frame for each check. The steps build on each other, so their order matters.
 */
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshShape.h"
#include "platform/engine/render/ParticleSystemRenderer.h"
#include "platform/particles/ParticleSystem.h"
#include "tests/platform/render/RendererFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
using namespace engine;

class BillboardRendererTest : public testing_support::RendererFixture
{
protected:
    // A camera looking north (+z) at one large yellow particle 10 m ahead, against a black view.
    ParticleSystem* BuildScene()
    {
        SceneObject* cameraObject = Make("Main Camera");
        cameraObject->SetTag("MainCamera");
        Camera* camera = cameraObject->AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color::Black());
        auto* system = Make("Sparks")->AddComponent<ParticleSystem>();
        system->settings.playOnAwake = false;
        system->settings.startSpeed = 0.0f;
        system->settings.startSize = 4.0f;
        system->settings.startColor = {1, 1, 0, 1};
        system->settings.simulationSpace = ParticleSimulationSpace::World;
        system->Node().SetPosition({0, 0, 10});
        system->Emit(1);
        return system;
    }
};

TEST_F(BillboardRendererTest, ParticlesFaceTheCameraBehindSolidShapesAndTakeTheMaterialTint)
{
    ParticleSystem* system = BuildScene();
    // BuildScene adds no ParticleSystemRenderer, so this frame shows the particle in its own
    // colour, without a material.
    const Color lit = Frame().GetPixel(640, 360);
    EXPECT_GT(lit.r, 0.9f);
    EXPECT_GT(lit.g, 0.9f);
    EXPECT_LT(lit.b, 0.1f);
    // The rim fades out: a corner of the quad stays black.
    const Color rim = Frame().GetPixel(640 + 200, 360 + 200);
    EXPECT_LT(rim.r, 0.1f);

    auto material = std::make_shared<Material>("Blue Tint");
    material->SetColor(Color{0, 0, 1, 1});
    auto* renderer = system->Object().AddComponent<ParticleSystemRenderer>();
    renderer->SetMaterial(material);
    EXPECT_LT(Frame().GetPixel(640, 360).g, 0.1f) << "yellow times blue is black";
    renderer->SetMaterial(nullptr);
    // White would let the yellow through, so a renderer still using the old material would show
    // red here. With the blue tint left in place, the pixel would be dark either way.
    material->SetColor(Color::White());
    EXPECT_LT(Frame().GetPixel(640, 360).r, 0.1f) << "a renderer without a material hides its system";

    // Now white, the material makes the particle visible again; otherwise the wall check would
    // pass without a wall.
    renderer->SetMaterial(material);
    SceneObject* wall = Make("Wall");
    wall->Node().SetPosition({0, 0, 5});
    wall->AddComponent<MeshShape>()->SetColor({0, 0.5f, 0, 1});
    const Color hidden = Frame().GetPixel(640, 360);
    // Yellow and the wall both contain green, so red is what tells them apart.
    EXPECT_LT(hidden.r, 0.1f) << "the particle lies behind the wall";
    EXPECT_GT(hidden.g, 0.1f);
}

} // namespace
