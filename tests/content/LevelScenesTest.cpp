/*
 * Checks what a loaded level contains and how its on-screen controls behave. One group of tests
 * runs once for every mission and for free roam, comparing the scene with the LevelProfile it was
 * built from. A second group checks the order of the level list and the one mission with a
 * trailer. The last sends mouse input through the canvas to the pedals, wheel and pause button,
 * then reads the truck's input handler or the top menu. Free roam differs throughout: it has no
 * goal or failure zones, and its ground may be the streamed world instead of a single terrain.
 */
#include "LevelTest.h"
#include "content/levels/ChaseCamera.h"
#include "content/levels/GameControllerScreen.h"
#include "content/levels/StreamedWorld.h"
#include "content/levels/ToolkitCanvas.h"
#include "gameplay/CheckIfFirstTime.h"
#include "gameplay/ControllerManager.h"
#include "gameplay/DestroySkids.h"
#include "gameplay/FuelSystemManager.h"
#include "gameplay/KeepFPS.h"
#include "gameplay/LoseTrigger.h"
#include "gameplay/SpawnPlayer.h"
#include "gameplay/VehicleInputManager.h"
#include "gameplay/WinScreenTrigger.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/HeightFieldCollider.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/FuelModule.h"
#include "platform/vehicle/TrailerHitchModule.h"
#include "platform/vehicle/TrailerModule.h"
#include "platform/vehicle/VehicleInputHandler.h"
#include "world/streaming/TerrainLoaderManager.h"

#include <gtest/gtest.h>

namespace content_test
{
namespace
{

using content::GameControllerScreen;
using content::LevelProfile;
using content::LevelScene;

// Collects the missions in order, then free roam. The loop variable is a reference, so the stored
// addresses are those of the profiles themselves; tests rely on that when they compare m_level
// with the address of FreeRoam().
std::vector<const LevelProfile*> AllLevels()
{
    std::vector<const LevelProfile*> all;
    for (const LevelProfile& level : LevelProfile::Missions())
        all.push_back(&level);
    all.push_back(&LevelProfile::FreeRoam());
    return all;
}

class LevelScenesTest : public LevelTest, public ::testing::WithParamInterface<const LevelProfile*>
{
protected:
    void SetUp() override
    {
        // Set before loading because the tests read their expected values, such as fuel, terrain
        // and mission flag, from this profile.
        m_level = GetParam();
        LoadLevel(m_level->sceneName, false);
        E().Step(); // the spawner makes the truck at its first activation
    }

    /// The component of type T on the object `name`, or null.
    template <class T> T* On(const char* name)
    {
        engine::SceneObject* o = Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    /// Whether `name` is a trigger zone with a sound and the zone component T.
    template <class T>::testing::AssertionResult IsZone(const char* name)
    {
        // Returns an AssertionResult instead of a bool so that a failed check names the zone and
        // says whether it was absent or incomplete. A solid collider fails too, since the truck
        // has to be able to enter the zone.
        engine::SceneObject* zone = Find(name);
        if (!zone)
            return ::testing::AssertionFailure() << name << " missing";
        auto* box = zone->GetComponent<engine::BoxCollider>();
        if (!box || !box->isTrigger() || !zone->GetComponent<engine::AudioSource>() ||
            !zone->GetComponent<T>())
            return ::testing::AssertionFailure() << name << " lacks its trigger, sound or zone component";
        return ::testing::AssertionSuccess();
    }
};

TEST_P(LevelScenesTest, HoldsTheGroundTheTruckAndTheHelpers)
{
    EXPECT_EQ(E().Scenes().ActiveScene().Name(), m_level->sceneName);
    // Filled by whichever branch applies: the streamed road's first point in unshifted units, or
    // the start of the level's own terrain.
    engine::Vector3 start;
    if (m_level == &LevelProfile::FreeRoam() && content::StreamedWorld::Available())
    {
        // Free roam's ground is the streamed world; the truck starts on its road.
        EXPECT_TRUE(Veldra::TerrainLoaderManager::HasDynamicLoadedTerrains());
        start = content::StreamedWorld::Route().front();
    }
    else
    {
        auto* terrain = On<engine::Terrain>(LevelScene::kTerrain);
        ASSERT_NE(terrain, nullptr);
        EXPECT_NE(On<engine::HeightFieldCollider>(LevelScene::kTerrain), nullptr);
        start = LevelScene::TerrainOf(*m_level).Start();
        // The height sampled from the scene's terrain is compared with the height in the generated
        // data, so a terrain object placed too high or too low fails even if its shape is right.
        EXPECT_NEAR(terrain->SampleHeight(start.x, start.z), start.y, 0.01f)
            << "the terrain sits where it was made";
    }

    auto* spawn = E().FindComponent<SpawnPlayer>();
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->truckPosition.Get(), Find(LevelScene::kTruckPosition));
    engine::SceneObject* truck = Truck();
    ASSERT_NE(truck, nullptr) << "the truck is spawned at the start";
    // The streamed world's road is in unshifted units; the floating origin may have moved the scene.
    EXPECT_LT(LevelTest::Flat(content::StreamedWorld::Unshifted(truck->Node().Position()) - start), 0.5f);
    EXPECT_NE(truck->GetComponent<FuelSystemManager>(), nullptr);
    auto* fuel = truck->GetComponent<engine::vehicle::FuelModule>();
    ASSERT_NE(fuel, nullptr);
    // Read after a single step with no pedal pressed, so the tank should still hold the profile's
    // full starting amount.
    EXPECT_FLOAT_EQ(fuel->amount(), m_level->startFuel);

    EXPECT_NE(E().FindComponent<DestroySkids>(), nullptr);
    EXPECT_NE(E().FindComponent<KeepFPS>(), nullptr);
    auto* camera = engine::Camera::Main(E());
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->Object().GetComponent<content::ChaseCamera>(), nullptr);
    EXPECT_NE(E().FindComponent<engine::Light>(), nullptr);
}

TEST_P(LevelScenesTest, HoldsTheDrivingScreenWithItsNamedControls)
{
    // Found by tag first and checked by name afterwards, so both ways of reaching the screen must
    // lead to the same object.
    engine::SceneObject* screen = E().FindWithTag("GameController");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Name(), GameControllerScreen::kName);
    EXPECT_NE(screen->GetComponent<VehicleInputManager>(), nullptr);
    EXPECT_NE(screen->GetComponent<ControllerManager>(), nullptr);
    // Press and release go straight to the pedal component, without the mouse; what is tested here
    // is the link from the screen to the spawned truck's input handler.
    ASSERT_TRUE(Pedal(GameControllerScreen::kThrottle)->Press());
    EXPECT_FLOAT_EQ(Controller()->InputHandler()->Throttle(), 1.0f) << "the controls found the truck";
    ASSERT_TRUE(Pedal(GameControllerScreen::kThrottle)->Release());
    EXPECT_FLOAT_EQ(Controller()->InputHandler()->Throttle(), 0.0f);

    // The fuel gauge manager takes the first slider and text label of the screen.
    EXPECT_EQ(&screen->GetComponentInChildren<engine::ui::Slider>()->Object(),
              Find(GameControllerScreen::kFuelSlider));
    EXPECT_EQ(&screen->GetComponentInChildren<engine::ui::Text>()->Object(),
              Find(GameControllerScreen::kFuelText));
    for (const char* pedal : {GameControllerScreen::kThrottle, GameControllerScreen::kBrake,
                              GameControllerScreen::kLeft, GameControllerScreen::kRight})
        EXPECT_NE(Pedal(pedal), nullptr) << pedal;
    EXPECT_NE(Wheel(), nullptr);
    EXPECT_NE(On<engine::ui::Button>(GameControllerScreen::kPause), nullptr);
    // No stored control type: the wheel shows, the buttons do not.
    EXPECT_TRUE(Find(GameControllerScreen::kSteeringWheel)->ActiveSelf());
    EXPECT_FALSE(screen->FindChild(GameControllerScreen::kSteeringButtons)->ActiveSelf());
}

TEST_P(LevelScenesTest, AMissionHasItsGoalThreeFailureZonesAndItsBounds)
{
    // Free roam has no way to win or lose, so its scene must hold no trigger of either kind, and
    // the mission checks below do not apply.
    if (!m_level->mission)
    {
        EXPECT_EQ(E().FindComponent<Quillmar::WinScreenTrigger>(), nullptr);
        EXPECT_EQ(E().FindComponent<LoseTrigger>(), nullptr);
        return;
    }
    EXPECT_TRUE(IsZone<Quillmar::WinScreenTrigger>(LevelScene::kGoal));
    for (const char* zone : {LevelScene::kWater, LevelScene::kCliff, LevelScene::kBarrier})
        EXPECT_TRUE(IsZone<LoseTrigger>(zone));
    // Beyond the three hazards, the out-of-bounds zones: one per edge and one under the terrain.
    engine::SceneObject* bounds = Find(LevelScene::kOutOfBounds);
    ASSERT_NE(bounds, nullptr);
    EXPECT_EQ(bounds->GetComponentsInChildren<LoseTrigger>().size(), 5u);
    // And on a ledge road, one zone per section of the ravine below it.
    const auto& terrain = LevelScene::TerrainOf(*m_level);
    engine::SceneObject* ravine = Find(LevelScene::kRavine);
    // Checks both directions: a ravine object without sections in the terrain fails, and so do
    // sections without the object.
    EXPECT_EQ(ravine != nullptr, !terrain.ravine.empty());
    if (ravine)
    {
        EXPECT_EQ(ravine->GetComponentsInChildren<LoseTrigger>().size(), terrain.ravine.size());
    }
    // Counts across the whole scene, so a stray or doubled zone outside the named parents is
    // caught as well. A mission without a ravine gives 3 + 5 = 8; one with four sections would
    // give 12.
    EXPECT_EQ(E().FindComponents<LoseTrigger>().size(), 3u + 5u + terrain.ravine.size());
    EXPECT_LT(LevelTest::Flat(Find(LevelScene::kGoal)->Node().Position() - terrain.Goal()), 0.01f);
}

TEST_P(LevelScenesTest, TheCrossPromotionPanelShowsOnTheFirstRunOnly)
{
    // The panel is reached through the component that switches it, so the test follows the same
    // reference the game uses.
    engine::SceneObject* panel = E().FindComponent<CheckIfFirstTime>()->inGameAds.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Name(), LevelScene::kCrossPromotion);
    EXPECT_TRUE(panel->ActiveSelf());
    // The first run has already recorded itself here; the second load further down depends on that
    // stored 1.
    EXPECT_EQ(E().Settings().GetInt("FirstTime", 0), 1);
    // Its dim covers the driving screen and, in free roam, the toolkit's window and help text.
    const int panelOrder = panel->GetComponent<engine::ui::Canvas>()->SortOrder();
    for (const char* below : {content::GameControllerScreen::kName, content::ToolkitCanvas::kCanvas})
    {
        // The toolkit's canvas is not in every level, so one that is absent is skipped.
        if (engine::SceneObject* other = Find(below))
        {
            EXPECT_GT(panelOrder, other->GetComponent<engine::ui::Canvas>()->SortOrder()) << below;
        }
    }

    // Loading again in the same engine keeps the settings, which makes this the second run. The
    // component is looked up afresh afterwards, because the earlier panel pointer belongs to the
    // scene that was replaced.
    E().Scenes().Load(m_level->sceneName);
    E().Step();
    EXPECT_FALSE(E().FindComponent<CheckIfFirstTime>()->inGameAds->ActiveSelf());
}

// The scene name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelScenesTest, ::testing::ValuesIn(AllLevels()),
                         [](const auto& info) { return info.param->sceneName; });

class LevelListTest : public LevelTest
{
};

TEST_F(LevelListTest, LevelsFollowTheMainMenuInOrderThenFreeRoam)
{
    const auto missions = LevelProfile::Missions();
    ASSERT_GE(missions.size(), 3u);
    for (std::size_t k = 0; k < missions.size(); ++k)
    {
        // Build indices and names both follow list order: k = 0 is Level1 at kFirstLevelIndex, k =
        // 2 is Level3 two places later. Unlocking by index depends on there being no gap.
        EXPECT_EQ(IndexOf(missions[k].sceneName), kFirstLevelIndex + static_cast<int>(k));
        EXPECT_EQ(missions[k].sceneName, "Level" + std::to_string(k + 1));
    }
    EXPECT_EQ(IndexOf("FreeRoam"), kFirstLevelIndex + static_cast<int>(missions.size()));
    // Exactly one mission brings a trailer, which is why the coupling test can take the first
    // match.
    EXPECT_EQ(std::count_if(missions.begin(), missions.end(), [](const auto& l) { return l.trailer; }), 1);
}

TEST_F(LevelListTest, TheTrailerWaitingAtTheStartIsCoupled)
{
    const auto missions = LevelProfile::Missions();
    const auto level =
        std::find_if(missions.begin(), missions.end(), [](const auto& l) { return l.trailer; });
    LoadLevel(level->sceneName, false);
    auto* trailer = E().FindComponent<engine::vehicle::TrailerModule>();
    ASSERT_NE(trailer, nullptr);
    EXPECT_NE(trailer->Object().Tag(), "Vehicle") << "the game's truck lookups must never find the trailer";
    // Coupling is not expected at once; the truck and trailer get half a second at 60 frames per
    // second to join.
    E().StepFrames(30);
    auto* hitch = Truck()->GetComponent<engine::vehicle::TrailerHitchModule>();
    ASSERT_NE(hitch, nullptr);
    EXPECT_TRUE(hitch->IsCoupled());
    EXPECT_EQ(hitch->CoupledTrailer(), trailer);
}

class LevelControlsTest : public LevelTest
{
protected:
    void SetUp() override
    {
        // Has to be stored before the level loads, because the panel's visibility is settled as
        // the scene starts. The panel sorts above the driving screen and would cover the controls.
        E().Settings().SetInt("FirstTime", 1); // no cross-promotion panel over the controls
        LoadLevel(LevelProfile::Missions()[0].sceneName);
        Quillmar::UI::GameMenu::Open();
        E().Step();
    }

    engine::Vector2 CentreOf(const char* name)
    {
        // Screen rectangles start at their lower left corner, so half the size is added: x = 100
        // with width 60 gives a centre at 130. The named control must exist, as the result of Find
        // is dereferenced.
        const engine::Rect r = engine::ui::Canvas::ScreenRect(*Find(name));
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    /// Where the top centre of the steering wheel's picture is drawn.
    engine::Vector2 WheelMark()
    {
        // Takes the top centre of the unturned rectangle and lets the draw item turn it, which
        // shows the rotation as drawn and not just the angle the wheel reports. If the wheel is
        // not drawn, the result is the zero point.
        for (const engine::ui::CanvasItem& item : engine::ui::Canvas::DrawList(E()))
            if (item.object->Name() == GameControllerScreen::kSteeringWheel)
                return item.TurnedPoint(
                    {item.screenRect.x + item.screenRect.width * 0.5f, item.screenRect.YMax()});
        return {};
    }
    void MouseDown(engine::Vector2 at)
    {
        // The position is set before the press so that the press lands on the intended control;
        // the step then lets the interface handle both.
        E().GetInput().SetMousePosition(at);
        E().GetInput().PressMouseButton(engine::MouseButton::Left);
        E().Step();
    }
    void MouseUp()
    {
        // Releases wherever the mouse was last placed, which after a drag is not where it was
        // pressed.
        E().GetInput().ReleaseMouseButton(engine::MouseButton::Left);
        E().Step();
    }
};

TEST_F(LevelControlsTest, ThePedalsAnswerTheirTouchWhileTheInGameMenuIsUp)
{
    ASSERT_EQ(TopMenu(), "GameMenu");
    auto* input = Controller()->InputHandler();
    MouseDown(CentreOf(GameControllerScreen::kThrottle));
    EXPECT_FLOAT_EQ(input->Throttle(), 1.0f);
    MouseUp();
    EXPECT_FLOAT_EQ(input->Throttle(), 0.0f);
    MouseDown(CentreOf(GameControllerScreen::kBrake));
    EXPECT_FLOAT_EQ(input->Brakes(), 1.0f);
    MouseUp();
    EXPECT_FLOAT_EQ(input->Brakes(), 0.0f);

    // A pedal that goes away while held lets go instead of sticking.
    MouseDown(CentreOf(GameControllerScreen::kThrottle));
    // The throttle is read with no step in between, so the release has to happen within the
    // deactivation itself.
    Find(GameControllerScreen::kThrottle)->SetActive(false);
    EXPECT_FLOAT_EQ(input->Throttle(), 0.0f);
}

TEST_F(LevelControlsTest, DraggingTheWheelClockwiseSteersRight)
{
    const engine::Vector2 centre = CentreOf(GameControllerScreen::kSteeringWheel);
    // Screen y grows upwards, so the press is straight above the centre and the drag ends straight
    // to its right: from (0, 100) to (100, 0) is 90 degrees clockwise at the same distance.
    MouseDown(centre + engine::Vector2{0.0f, 100.0f});                       // the wheel's top
    E().GetInput().SetMousePosition(centre + engine::Vector2{100.0f, 0.0f}); // a quarter turn clockwise
    E().StepFrames(2);
    EXPECT_NEAR(Wheel()->Angle(), 90.0f, 1.0f);
    EXPECT_GT(Controller()->InputHandler()->Steering(), 0.4f);
    // The picture turns with the wheel: the mark at its top now points right.
    EXPECT_NEAR(WheelMark().x - centre.x, 130.0f, 2.0f);
    // The mark lies 130 units from the centre, half the picture's height. Unturned it is at (0,
    // 130); after the quarter turn it is at (130, 0), hence the two expected offsets.
    EXPECT_NEAR(WheelMark().y - centre.y, 0.0f, 2.0f);
    MouseUp();
    E().StepFrames(30);
    EXPECT_NEAR(Controller()->InputHandler()->Steering(), 0.0f, 1e-3f)
        << "the wheel springs back once let go";
    // The picture has to return along with the steering value, so the mark is back at the top.
    EXPECT_NEAR(WheelMark().y - centre.y, 130.0f, 2.0f);
}

TEST_F(LevelControlsTest, ThePauseButtonOpensThePauseMenu)
{
    // The menu is checked after a full press and release at the button's centre, so the test does
    // not depend on which of the two opens it.
    MouseDown(CentreOf(GameControllerScreen::kPause));
    MouseUp();
    EXPECT_EQ(TopMenu(), "PauseMenu");
}

} // namespace
} // namespace content_test
