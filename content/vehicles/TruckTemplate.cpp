#include "content/vehicles/TruckTemplate.h"

#include "content/audio/GameMixer.h"
#include "content/audio/GameSounds.h"
#include "content/vehicles/VehicleShapes.h"
#include "gameplay/ConnectVehicle.h"
#include "gameplay/FuelSystemManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshShape.h"
#include "platform/vehicle/BrakeSound.h"
#include "platform/vehicle/EngineSound.h"
#include "platform/vehicle/FuelModule.h"
#include "platform/vehicle/SkidMarks.h"
#include "platform/vehicle/TrailerHitchModule.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInputHandler.h"

namespace content
{
namespace
{

constexpr engine::Color kCabPaint{0.75f, 0.12f, 0.10f, 1.0f};
constexpr engine::Color kFrame{0.15f, 0.15f, 0.17f, 1.0f};
constexpr engine::Color kCargo{0.62f, 0.60f, 0.55f, 1.0f};
constexpr engine::Color kGlass{0.35f, 0.55f, 0.70f, 0.85f};

void AddShapes(engine::Engine& engine, engine::SceneObject& truck,
               const engine::vehicle::VehicleSettings& settings)
{
    VehicleShapes::Box(engine, truck, "Frame", {0.0f, -0.45f, 0.0f}, {2.3f, 0.5f, 8.0f}, kFrame);
    VehicleShapes::Box(engine, truck, "Cab", {0.0f, 0.6f, 2.9f}, {2.5f, 2.2f, 2.2f}, kCabPaint);
    // Lacquered paint mirrors the world around, from the nearest reflection probe.
    static const auto paint = []
    {
        auto material = std::make_shared<engine::Material>("Cab Paint");
        material->SetFloat("_ReflectionStrength", 0.6f);
        return material;
    }();
    truck.FindChild("Cab")->GetComponent<engine::MeshShape>()->SetMaterial(paint);
    VehicleShapes::Box(engine, truck, "Windscreen", {0.0f, 1.1f, 4.01f}, {2.2f, 0.9f, 0.05f}, kGlass);
    VehicleShapes::Box(engine, truck, "Cargo Bed", {0.0f, 0.45f, -1.2f}, {2.5f, 1.4f, 5.4f}, kCargo);
    const float hub = settings.axles.front().mountY - settings.wheels.suspensionRestLength;
    for (const auto& axle : settings.axles)
        VehicleShapes::WheelPair(engine, truck, axle.z, axle.halfTrack, hub, settings.wheels.radius);
}

/// The engine under the cab and the brakes between the axles, each a source of its own heard from
/// where it sits; full volume within a chase camera's distance.
void AddSounds(engine::Engine& engine, engine::SceneObject& truck)
{
    const auto addSource = [&](const char* name, const char* clip, engine::Vector3 at)
    {
        engine::SceneObject* object = engine.CreateObject(name, &truck);
        object->Node().SetLocalPosition(at);
        engine::AudioSource* source = GameMixer::AddSource(*object, clip, GameMixer::kEffectsGroup);
        source->SetSpatial(true);
        source->SetDistances(12.0f, 300.0f);
        return object;
    };
    // A steady note under the whole drive: kept low enough that the music, which the mixer starts at
    // -30 dB, is still heard over it at full throttle.
    auto* engineSound = addSource("Engine Sound", GameSounds::kEngine, {0.0f, 0.0f, 2.9f})
                            ->AddComponent<engine::vehicle::EngineSound>();
    engineSound->idleVolume = 0.18f;
    engineSound->fullVolume = 0.28f;
    addSource("Brake Sound", GameSounds::kBrake, {0.0f, -0.6f, 0.0f})
        ->AddComponent<engine::vehicle::BrakeSound>();
}

/// Binds the gauge manager's handler to the tank's out-of-fuel notification; the listener holds a
/// weak reference, so a notification after the manager is gone does nothing.
void BindOutOfFuel(engine::vehicle::FuelModule& fuel, FuelSystemManager& manager)
{
    fuel.Tank().AddOutOfFuelListener(
        [ref = engine::Ref<FuelSystemManager>(&manager)]
        {
            if (FuelSystemManager* live = ref.Get())
                live->HandleOnOutOfFuel();
        });
}

} // namespace

std::shared_ptr<const engine::Template> TruckTemplate::Make(float startFuel)
{
    return engine::MakeTemplate(kName,
                                [startFuel](engine::Engine& e)
                                {
                                    engine::SceneObject* truck = e.CreateObject(kName);
                                    truck->SetTag("Vehicle");
                                    // The controller adds the chassis' rigid body and box collider, sized
                                    // from its settings, when the copy goes live: the truck's only collider,
                                    // on this tagged object.
                                    auto* controller =
                                        truck->AddComponent<engine::vehicle::VehicleController>();
                                    truck->AddComponent<engine::vehicle::VehicleInputHandler>();
                                    auto* fuel = truck->AddComponent<engine::vehicle::FuelModule>();
                                    fuel->amount(startFuel);
                                    truck->AddComponent<engine::vehicle::TrailerHitchModule>();
                                    truck->AddComponent<engine::vehicle::SkidMarks>();
                                    truck->AddComponent<ConnectVehicle>();
                                    BindOutOfFuel(*fuel, *truck->AddComponent<FuelSystemManager>());
                                    AddShapes(e, *truck, controller->Settings());
                                    AddSounds(e, *truck);
                                    return truck;
                                });
}

} // namespace content
