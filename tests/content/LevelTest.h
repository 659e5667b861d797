#pragma once

#include "content/GameBuildList.h"
#include "content/levels/GameControllerScreen.h"
#include "content/levels/StreamedWorld.h"
#include "content/levels/HoldButton.h"
#include "content/levels/LevelProfile.h"
#include "content/levels/LevelScene.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/VehicleController.h"
#include "shell/GameMenu.h"
#include "shell/MenuManager.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace content_test
{

/// The game's build list on a test engine, with helpers to load a level and drive its truck.
class LevelTest : public testing_support::EngineTest
{
protected:
    static constexpr int kFirstLevelIndex = 2;

    LevelTest() { content::GameBuildList::AddTo(E().Scenes()); }

    /// Build index of a level scene by name.
    int IndexOf(const std::string& name) { return E().Scenes().BuildIndexOf(name); }

    /// Loads the main menu scene (the menus and the ads facade), then the scene `name`; the
    /// level's objects exist afterwards, its truck not yet (it appears in the next frame).
    void LoadLevel(const std::string& name, bool withMenus = true)
    {
        if (withMenus && !Quillmar::UI::MenuManager::Instance())
        {
            E().Scenes().Load(1);
            E().Step();
        }
        E().Scenes().Load(name);
        E().Step();
    }

    engine::SceneObject* Find(const std::string& name) { return E().FindObject(name); }
    engine::SceneObject* Truck() { return E().FindWithTag("Vehicle"); }
    engine::vehicle::VehicleController* Controller()
    {
        engine::SceneObject* truck = Truck();
        return truck ? truck->GetComponent<engine::vehicle::VehicleController>() : nullptr;
    }
    /// A button of the driving screen, shown or hidden.
    content::HoldButton* Pedal(const char* name)
    {
        engine::SceneObject* screen = E().FindWithTag("GameController");
        engine::SceneObject* o = screen ? screen->FindChild(name) : nullptr;
        return o ? o->GetComponent<content::HoldButton>() : nullptr;
    }
    engine::vehicle::SteeringWheel* Wheel()
    {
        engine::SceneObject* o = Find(content::GameControllerScreen::kSteeringWheel);
        return o ? o->GetComponent<engine::vehicle::SteeringWheel>() : nullptr;
    }

    /// Object names of the stacked menus, bottom first.
    static std::vector<std::string> StackNames()
    {
        const auto* manager = Quillmar::UI::MenuManager::Instance();
        return manager ? manager->StackNames() : std::vector<std::string>{};
    }
    static std::string TopMenu() { return Quillmar::UI::MenuManager::TopMenuName(); }

    /// Moves the truck's start point before the truck is made (right after LoadLevel).
    void PlaceStart(engine::Vector3 groundPoint, float yawDegrees)
    {
        engine::SceneObject* start = Find(content::LevelScene::kTruckPosition);
        const float lift = start->Node().Position().y - content::LevelScene::TerrainOf(*m_level).Start().y;
        start->Node().SetPosition(groundPoint + engine::Vector3{0.0f, lift, 0.0f});
        start->Node().SetRotation(engine::Quaternion::AngleAxis(yawDegrees, engine::Vector3::Up()));
    }

    /// Drives the truck through the on-screen controls past each of `targets` in turn (ground
    /// points), at about `cruiseKmh`, until `done` holds or `seconds` of game time pass. Steering
    /// turns the steering wheel, speed is held with the throttle and brake pedals. Returns whether
    /// `done` held.
    template <class Done>
    bool Drive(const std::vector<engine::Vector3>& targets, float cruiseKmh, double seconds, Done done,
               float lookahead = 12.0f)
    {
        content::HoldButton* throttle = Pedal(content::GameControllerScreen::kThrottle);
        content::HoldButton* brake = Pedal(content::GameControllerScreen::kBrake);
        engine::vehicle::SteeringWheel* wheel = Wheel();
        if (!throttle || !brake || !wheel)
            return false;
        wheel->Press();
        std::size_t next = 0;
        const int frames = static_cast<int>(seconds * 60.0);
        for (int frame = 0; frame < frames; ++frame)
        {
            if (done())
                return true;
            engine::SceneObject* truck = Truck();
            if (!truck)
                return false;
            // Targets are in unshifted world space (the streamed world's road).
            const engine::Vector3 at = content::StreamedWorld::Unshifted(truck->Node().Position());
            // Aim at the first target at least `lookahead` metres away, so the wheel turns early
            // into bends and the truck does not weave around each point.
            while (next + 1 < targets.size() && Flat(targets[next] - at) < lookahead)
                ++next;
            wheel->SetAngle(SteerTowards(*truck, targets[next]) * wheel->MaximumAngle());

            const float speed = Controller() ? Controller()->SpeedKmh() : 0.0f;
            const bool tooSlow = speed < cruiseKmh;
            const bool tooFast = speed > cruiseKmh + 8.0f;
            if (tooSlow)
                throttle->Press();
            else
                throttle->Release();
            if (tooFast)
                brake->Press();
            else
                brake->Release();
            E().Step();
        }
        return done();
    }

    /// Steering -1..1 that turns the truck's heading towards `target`.
    static float SteerTowards(const engine::SceneObject& truck, engine::Vector3 target)
    {
        const engine::Vector3 forward = truck.Node().Forward();
        const engine::Vector3 to = target - content::StreamedWorld::Unshifted(truck.Node().Position());
        const float heading = std::atan2(forward.x, forward.z);
        float wanted = std::atan2(to.x, to.z) - heading;
        while (wanted > 3.14159265f)
            wanted -= 6.2831853f;
        while (wanted < -3.14159265f)
            wanted += 6.2831853f;
        // Headings grow from +z towards +x, the truck's right: positive angles want right steering.
        return std::clamp(wanted / 0.45f, -1.0f, 1.0f);
    }

    static float Flat(engine::Vector3 v) { return std::hypot(v.x, v.z); }

    const content::LevelProfile* m_level = nullptr;
};

} // namespace content_test
