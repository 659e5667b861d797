/*
 * Instantiates the truck and trailer templates on flat ground, lets them settle under physics and
 * checks their parts, tags, ride height and wheel contacts. The fuel test loads a real mission
 * instead, because it needs the truck placed by the level and the menus on their stack. Truck and
 * Controller find the vehicle by its tag, so the tags decide which object these tests and the
 * game's helpers see.
 */
#include "LevelTest.h"
#include "content/vehicles/TrailerTemplate.h"
#include "content/vehicles/TruckTemplate.h"
#include "gameplay/ConnectVehicle.h"
#include "gameplay/FuelSystemManager.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/HeightFieldCollider.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/MeshShape.h"
#include "platform/vehicle/FuelModule.h"
#include "platform/vehicle/SkidMarks.h"
#include "platform/vehicle/TrailerHitchModule.h"
#include "platform/vehicle/TrailerModule.h"
#include "platform/vehicle/VehicleInputHandler.h"

#include <gtest/gtest.h>

namespace content_test
{
namespace
{

using content::TrailerTemplate;
using content::TruckTemplate;

class VehicleTemplatesTest : public LevelTest
{
protected:
    /// Flat ground for the vehicles to stand on.
    void MakeGround()
    {
        engine::SceneObject* ground = Make("Ground");
        // Kept inactive until the position and height grid are set, so the collider does not start
        // on unfinished ground.
        ground->SetActive(false);
        // The grid extends 100 m from its corner, so this offset puts the world origin, where the
        // vehicles are set down, at its middle.
        ground->Node().SetPosition({-50.0f, 0.0f, -50.0f});
        ground->AddComponent<engine::Terrain>()->SetGrid(engine::HeightGrid(11, {100.0f, 10.0f, 100.0f}));
        ground->AddComponent<engine::HeightFieldCollider>();
        ground->SetActive(true);
    }

    static std::vector<engine::Collider*> CollidersOf(engine::SceneObject& root)
    {
        return root.GetComponentsInChildren<engine::Collider>(true);
    }
};

TEST_F(VehicleTemplatesTest, TheTruckCarriesItsModulesAndEveryColliderIsTaggedVehicle)
{
    MakeGround();
    engine::SceneObject* truck = E().Instantiate(*TruckTemplate::Make(42.0f));
    ASSERT_NE(truck, nullptr);
    E().Step();
    EXPECT_EQ(truck->Name(), TruckTemplate::kName);
    EXPECT_NE(Controller(), nullptr);
    for (bool present : {truck->GetComponent<engine::vehicle::VehicleInputHandler>() != nullptr,
                         truck->GetComponent<engine::vehicle::TrailerHitchModule>() != nullptr,
                         truck->GetComponent<engine::vehicle::SkidMarks>() != nullptr,
                         truck->GetComponent<ConnectVehicle>() != nullptr,
                         truck->GetComponent<FuelSystemManager>() != nullptr})
        EXPECT_TRUE(present);
    // The 42 given to the template must reach the tank of the instance made from it.
    EXPECT_FLOAT_EQ(truck->GetComponent<engine::vehicle::FuelModule>()->amount(), 42.0f);

    const auto colliders = CollidersOf(*truck);
    ASSERT_FALSE(colliders.empty());
    for (engine::Collider* collider : colliders)
        EXPECT_EQ(collider->Object().Tag(), "Vehicle") << collider->Object().Name();
    EXPECT_GE(truck->GetComponentsInChildren<engine::MeshShape>().size(), 10u) << "body parts and six wheels";

    // It settles on its wheels at the height the levels place it at.
    truck->Node().SetPosition({0.0f, TruckTemplate::kRideHeight + 0.05f, 0.0f});
    // Two seconds at 60 frames each, enough to fall the extra 5 cm and for the suspension to come
    // to rest.
    E().StepFrames(120);
    EXPECT_NEAR(truck->Node().Position().y, TruckTemplate::kRideHeight, 0.15f);
    EXPECT_EQ(Controller()->WheelsInContact(), 6);
}

TEST_F(VehicleTemplatesTest, RunningDryOpensTheFuelMenu)
{
    LoadLevel(content::LevelProfile::Missions()[0].sceneName);
    // Opened first so that the game is in its driving state, with the fuel menu expected on top of
    // this one.
    Quillmar::UI::GameMenu::Open();
    E().Step();
    // The level's truck appears a frame after loading, so this lookup relies on the step above.
    auto* fuel = Truck()->GetComponent<engine::vehicle::FuelModule>();
    // A long drive in one go empties the tank.
    fuel->Tank().Burn(1.0f, 1.0e6f, 1.0f);
    EXPECT_FLOAT_EQ(fuel->amount(), 0.0f);
    // No frame is stepped after the burn: the empty tank has to open the menu within that same
    // call.
    EXPECT_EQ(TopMenu(), "FuelMenu");
}

TEST_F(VehicleTemplatesTest, TheTrailerStandsUntaggedOnItsOwnCollider)
{
    MakeGround();
    engine::SceneObject* trailer = E().Instantiate(*TrailerTemplate::Get());
    ASSERT_NE(trailer, nullptr);
    trailer->Node().SetPosition({0.0f, TrailerTemplate::kRideHeight + 0.05f, 0.0f});
    E().StepFrames(120);
    EXPECT_NE(trailer->GetComponent<engine::vehicle::TrailerModule>(), nullptr);
    EXPECT_FALSE(CollidersOf(*trailer).empty());
    // No truck exists in this test, so a hit could only be the trailer. Tagged as a vehicle, it
    // could be mistaken for the truck wherever the truck is looked up by tag.
    EXPECT_EQ(E().FindWithTag("Vehicle"), nullptr);
    EXPECT_NEAR(trailer->Node().Position().y, TrailerTemplate::kRideHeight, 0.15f);
    EXPECT_EQ(trailer->GetComponent<engine::vehicle::TrailerModule>()->WheelsInContact(), 4);
}

} // namespace
} // namespace content_test
