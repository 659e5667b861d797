/*
 * Checks a zone that swaps the camera's reverb preset when the camera crosses its trigger, and the
 * upkeep of the trigger collider itself. The crossing tests start an object outside, run a step
 * with the zone in place, then call MoveTo, whose extra frames let the trigger events arrive
 * before the result is read. The collider tests use the zone's setters or defaults and then look
 * at its components or build count. The last tests settle what counts as the camera and what is
 * logged when there is none.
 */
#include "environment/InteriorWeatherController.h"

#include "environment/WeatherCameraBody.h"
#include "platform/engine/audio/AudioReverbFilter.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/Camera.h"
#include "support/EngineTest.h"

namespace Veldra
{
namespace
{
using engine::AudioReverbPreset;
using engine::Vector3;

// Well clear of the default trigger, a box of 30 units along each axis round the origin.
constexpr Vector3 kOutdoors{0, 0, 100};
constexpr Vector3 kInside{0, 0, 0};

class InteriorWeatherControllerTest : public testing_support::EngineTest
{
protected:
    /// The player's camera, able to enter zones; outside every zone.
    engine::Camera* MakeCamera(engine::SceneObject* parent = nullptr)
    {
        engine::SceneObject* object = Make("Main Camera", parent);
        object->SetTag("MainCamera");
        // The position is set before the body is attached, so the camera starts outside and the
        // later move in is a real crossing.
        object->Node().SetPosition(kOutdoors);
        auto* camera = object->AddComponent<engine::Camera>();
        WeatherCameraBody::Attach(*camera);
        return camera;
    }
    /// A zone round the origin with default settings.
    InteriorWeatherController* MakeZone()
    {
        engine::SceneObject* object = Make("Shed");
        WeatherCameraBody::PlaceZone(*object);
        return object->AddComponent<InteriorWeatherController>();
    }
    /// Moves `object` and lets physics report what it entered or left.
    void MoveTo(engine::SceneObject& object, Vector3 position)
    {
        object.Node().SetPosition(position);
        E().StepFrames(3);
    }
    AudioReverbPreset PresetOf(const engine::Camera& camera) const
    {
        // Needs the filter to exist: call it after a step has run with both camera and zone in the
        // scene, because the zone is what adds the filter.
        return camera.Object().GetComponent<engine::AudioReverbFilter>()->reverbPreset();
    }
};

TEST_F(InteriorWeatherControllerTest, EnteringAndLeavingSwitchTheCamerasReverb)
{
    // The preset on the filter and the name reported by the audio system are compared separately,
    // since the filter's value alone would not show that the change reached the sound.
    const struct
    {
        AudioReverbPreset interior, exterior;
        const char *heardInside, *heardOutside;
    } cases[] = {
        {AudioReverbPreset::Room, AudioReverbPreset::Forest, "Room", "Forest"}, // the defaults
        {AudioReverbPreset::Hangar, AudioReverbPreset::Mountains, "Hangar", "Mountains"},
        {AudioReverbPreset::StoneCorridor, AudioReverbPreset::Off, "StoneCorridor", ""},
    };
    engine::Camera* camera = MakeCamera();
    InteriorWeatherController* zone = MakeZone();
    E().Step();
    // The camera had no filter: the zone gave it one, already sounding like outside.
    EXPECT_EQ(PresetOf(*camera), AudioReverbPreset::Forest);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.heardInside);
        // The presets are rewritten on a running zone while the camera is outside, so each
        // crossing has to read the current fields and not values kept from the start.
        zone->m_interiorAudioRevertPreset = c.interior;
        zone->m_exteriorAudioRevertPreset = c.exterior;
        MoveTo(camera->Object(), kInside);
        EXPECT_EQ(PresetOf(*camera), c.interior);
        EXPECT_EQ(engine::AudioSystem::Of(E()).Reverb(), c.heardInside);
        MoveTo(camera->Object(), kOutdoors);
        EXPECT_EQ(PresetOf(*camera), c.exterior);
        EXPECT_EQ(engine::AudioSystem::Of(E()).Reverb(), c.heardOutside);
    }
}

TEST_F(InteriorWeatherControllerTest, AZoneThatKeepsItsDefaultsHasATriggerFromTheStart)
{
    // No step and no setter call comes before the checks, so adding the component must be enough
    // to build the trigger.
    InteriorWeatherController* zone = MakeZone();
    const auto* box = zone->Object().GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->Size(), (Vector3{30, 30, 30}));
    EXPECT_EQ(zone->Object().GetComponent<engine::SphereCollider>(), nullptr);
}

TEST_F(InteriorWeatherControllerTest, SwitchingToASphereLeavesOneSphereTrigger)
{
    InteriorWeatherController* zone = MakeZone();
    // The radius is written while the trigger is still a box and has to be remembered for the
    // sphere built by the next line. Both writes cause a rebuild, so the exact counts below also
    // show that no collider of an earlier build stays behind.
    zone->TriggerRadius(12.0f);
    zone->TriggerType(CollisionDetectionType::Spherical);
    E().Step();
    const auto spheres = zone->Object().GetComponents<engine::SphereCollider>();
    ASSERT_EQ(spheres.size(), 1u);
    EXPECT_TRUE(spheres[0]->isTrigger());
    EXPECT_FLOAT_EQ(spheres[0]->Radius(), 12.0f);
    EXPECT_TRUE(zone->Object().GetComponents<engine::BoxCollider>().empty());
}

TEST_F(InteriorWeatherControllerTest, OnlyAChangedValueRebuildsTheTrigger)
{
    // The first three rows write the defaults back: size 30, radius 30, box. The new radius counts
    // as one rebuild even though the zone is a box at that moment and has no sphere.
    const struct
    {
        const char* write;
        void (*apply)(InteriorWeatherController&);
        int rebuilds;
    } cases[] = {
        {"same size", [](InteriorWeatherController& z) { z.TriggerSize({30, 30, 30}); }, 0},
        {"same radius", [](InteriorWeatherController& z) { z.TriggerRadius(30.0f); }, 0},
        {"same type", [](InteriorWeatherController& z) { z.TriggerType(CollisionDetectionType::Box); }, 0},
        {"new size", [](InteriorWeatherController& z) { z.TriggerSize({10, 4, 20}); }, 1},
        {"new radius", [](InteriorWeatherController& z) { z.TriggerRadius(5.0f); }, 1},
        {"new type", [](InteriorWeatherController& z) { z.TriggerType(CollisionDetectionType::Spherical); }, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.write);
        // A fresh zone per row keeps one row's write from turning into the next row's starting
        // value.
        InteriorWeatherController* zone = MakeZone();
        // Creating the zone may already have counted as a build, so the difference is compared and
        // not the total.
        const int before = zone->TriggerBuilds();
        c.apply(*zone);
        EXPECT_EQ(zone->TriggerBuilds() - before, c.rebuilds);
    }
}

TEST_F(InteriorWeatherControllerTest, AnotherObjectWithTheCamerasTagChangesNothing)
{
    engine::Camera* camera = MakeCamera();
    MakeZone();
    E().Step();
    engine::SceneObject* stranger = Make("Stranger");
    stranger->SetTag("MainCamera");
    stranger->SetLayer(WeatherCameraBody::kLayer);
    stranger->Node().SetPosition(kOutdoors);
    // With the body, collider and layer in place the stranger can set off the trigger, so the
    // unchanged preset comes from the zone turning it down and not from a missed event.
    stranger->AddComponent<engine::RigidBody>()->SetIsKinematic(true);
    stranger->AddComponent<engine::SphereCollider>();
    MoveTo(*stranger, kInside);
    EXPECT_EQ(PresetOf(*camera), AudioReverbPreset::Forest);
}

TEST_F(InteriorWeatherControllerTest, TheObjectCarryingTheCameraCountsAsTheCamera)
{
    engine::SceneObject* cab = Make("Cab");
    cab->SetLayer(WeatherCameraBody::kLayer);
    cab->Node().SetPosition(kOutdoors);
    cab->AddComponent<engine::RigidBody>()->SetIsKinematic(true);
    cab->AddComponent<engine::BoxCollider>();
    // The camera gets no body of its own here; what enters the zone is the cab's collider, and the
    // zone has to find the camera beneath it.
    engine::SceneObject* object = Make("Main Camera", cab);
    auto* camera = object->AddComponent<engine::Camera>();
    MakeZone();
    E().Step();
    MoveTo(*cab, kInside);
    EXPECT_EQ(PresetOf(*camera), AudioReverbPreset::Room);
}

TEST_F(InteriorWeatherControllerTest, WithoutACameraEveryTriggerEventReportsTheMissingPlayer)
{
    MakeZone();
    engine::SceneObject* mover = Make("Mover");
    mover->SetLayer(WeatherCameraBody::kLayer);
    mover->Node().SetPosition(kOutdoors);
    mover->AddComponent<engine::RigidBody>()->SetIsKinematic(true);
    mover->AddComponent<engine::SphereCollider>();
    // Lets the mover settle outside first. The expected two errors are then one for entering and
    // one for leaving, and starting up without a camera must not add a third.
    E().Step();
    MoveTo(*mover, kInside);
    MoveTo(*mover, kOutdoors);
    EXPECT_EQ(m_log.Count(engine::LogLevel::Error, "Player was not found"), 2);
}

} // namespace
} // namespace Veldra
