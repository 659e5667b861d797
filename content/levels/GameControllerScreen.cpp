/*
 * Assembles the driving screen from code and connects its controls to the input components. Build
 * finds the in-game menu's slot, makes a canvas there, switches it off, adds gauges, components
 * and controls, and switches it on once everything is connected. Touches on the pedals and
 * steering buttons reach VehicleInputManager through small guarded handlers, while the wheel is
 * handed over as a component. The order matters in two places: the fuel gauge precedes any other
 * slider or text, and the input components precede the steering wheel, which looks one of them up.
 */
#include "content/levels/GameControllerScreen.h"

#include "content/Widgets.h"
#include "content/art/InterfaceArt.h"
#include "content/levels/HoldButton.h"
#include "content/levels/Speedometer.h"
#include "content/levels/SteeringWheelTouch.h"
#include "gameplay/ControllerManager.h"
#include "gameplay/FuelSystemManager.h"
#include "gameplay/KeyboardDriving.h"
#include "gameplay/VehicleInputManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/FillParent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/MobileInputProvider.h"
#include "platform/vehicle/SteeringWheel.h"
#include "shell/GameMenu.h"

#include <functional>

namespace content
{
namespace
{

using engine::Vector2;

constexpr engine::Color kPedal{0.20f, 0.22f, 0.26f, 0.85f};
constexpr engine::Color kGaugeBack{0.10f, 0.10f, 0.12f, 0.8f};
constexpr engine::Color kGaugeFill{0.95f, 0.70f, 0.15f, 1.0f};
constexpr Vector2 kPedalSize{150.0f, 150.0f};
constexpr float kFuelCapacity = 100.0f; // the gauge's range: a full tank

// Anchors are left alone, so the positions in this file are offsets from the anchor a new rect
// starts with.
void Place(engine::SceneObject& object, Vector2 position, Vector2 size)
{
    engine::RectLayout& rect = object.Node().MakeRect();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
}

/// A pedal-like button: `pressed` while held, `released` when let go. Shows `sprite` when given,
/// else a rounded face.
HoldButton* MakeHoldButton(engine::Engine& e, const char* name, const char* caption,
                           engine::SceneObject* parent, Vector2 position, std::function<void()> pressed,
                           std::function<void()> released, const char* sprite = nullptr)
{
    engine::SceneObject* object = e.CreateObject(name, parent);
    Place(*object, position, kPedalSize);
    auto* face = object->AddComponent<engine::ui::Image>();
    face->SetColor(kPedal);
    face->SetSprite(InterfaceArt::kButton);
    // The rounded face is set first as the fallback; a given sprite then dresses the same image,
    // so the caption and the press area are built alike either way.
    if (sprite)
        Widgets::Dress(*face, sprite);
    auto* button = object->AddComponent<HoldButton>();
    // HoldButton raises its release also when it is disabled in mid-press, so each `pressed` call
    // is followed by a `released` call even if a menu hides the screen.
    button->onPress.AddListener(std::move(pressed));
    button->onRelease.AddListener(std::move(released));
    engine::SceneObject* label = e.CreateObject("Label", object);
    engine::ui::FillParent(*label);
    auto* text = label->AddComponent<engine::ui::Text>();
    text->SetText(caption);
    // The label fills the whole button, so it must let pointer hits through to the button
    // underneath.
    text->SetRaycastTarget(false);
    return button;
}

/// A handler that calls `method` on the input manager while it exists.
std::function<void()> Call(VehicleInputManager& manager, void (VehicleInputManager::*method)())
{
    // Holds a reference that can go empty, not a raw pointer, and checks it at every call: a
    // button that outlives the manager then does nothing. The member pointer lets one helper serve
    // steering, brake and throttle.
    return [ref = engine::Ref<VehicleInputManager>(&manager), method]
    {
        if (VehicleInputManager* live = ref.Get())
            (live->*method)();
    };
}

/// The gauge comes first in the screen, so that its slider and number are the first slider and
/// text label the fuel gauge manager finds in the screen.
void BuildFuelGauge(engine::Engine& e, engine::SceneObject& screen, float startFuel)
{
    engine::SceneObject* gauge = e.CreateObject("FuelGauge", &screen);
    Place(*gauge, {-440.0f, 310.0f}, {360.0f, 40.0f});

    engine::SceneObject* sliderObject = e.CreateObject(GameControllerScreen::kFuelSlider, gauge);
    Place(*sliderObject, {-40.0f, 0.0f}, {260.0f, 28.0f});
    sliderObject->AddComponent<engine::ui::Image>()->SetColor(kGaugeBack);
    engine::SceneObject* fill = e.CreateObject("Fill", sliderObject);
    engine::ui::FillParent(*fill);
    fill->AddComponent<engine::ui::Image>()->SetColor(kGaugeFill);
    auto* slider = sliderObject->AddComponent<engine::ui::Slider>();
    slider->SetFillRect(fill);
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(kFuelCapacity);
    // Set after the range, so the start fuel is measured against 0 to 100, and without notifying,
    // since showing the first value is not a change of fuel.
    slider->SetValueWithoutNotify(startFuel);
    // A gauge, not a control: the player cannot drag it, and it keeps its normal colours.
    engine::ui::ColorBlock colors;
    colors.disabled = colors.normal;
    slider->SetColors(colors);
    slider->SetInteractable(false);

    engine::SceneObject* number = e.CreateObject(GameControllerScreen::kFuelText, gauge);
    Place(*number, {140.0f, 0.0f}, {80.0f, 40.0f});
    auto* text = number->AddComponent<engine::ui::Text>();
    // Uses the fuel manager's own formatting, so the number does not change its look when the
    // manager takes over.
    text->SetText(FuelSystemManager::GaugeText(startFuel));
    text->SetRaycastTarget(false);
    Widgets::Label(e, "FuelCaption", "Fuel", gauge, {-40.0f, 34.0f}, 20);
}

/// After the fuel gauge, so the gauge's number stays the first text label of the screen.
void BuildSpeedometer(engine::Engine& e, engine::SceneObject& screen)
{
    engine::SceneObject* dial = e.CreateObject(GameControllerScreen::kSpeedometer, &screen);
    Place(*dial, {0.0f, -290.0f}, {260.0f, 90.0f});
    dial->AddComponent<engine::ui::Image>()->SetColor(kGaugeBack);
    auto* meter = dial->AddComponent<Speedometer>();
    engine::ui::Text* speed = Widgets::Label(e, GameControllerScreen::kSpeedText, Speedometer::SpeedText(0.0f),
                                             dial, {-30.0f, 0.0f}, 34);
    speed->SetRaycastTarget(false);
    engine::ui::Text* gear = Widgets::Label(e, GameControllerScreen::kGearText, "D", dial, {95.0f, 0.0f}, 40);
    gear->SetRaycastTarget(false);
    // The meter is given its labels directly and does not have to search for them. The screen is
    // still inactive here, so they are in place before the meter starts.
    meter->speedText = speed;
    meter->gearText = gear;
}

// Makes the wheel known in three places: the input manager and the input provider get the
// component, the controller manager gets the whole object.
void BuildSteeringWheel(engine::Engine& e, engine::SceneObject& screen, VehicleInputManager& input,
                        ControllerManager& controls)
{
    engine::SceneObject* wheelObject = e.CreateObject(GameControllerScreen::kSteeringWheel, &screen);
    Place(*wheelObject, {-470.0f, -200.0f}, {260.0f, 260.0f});
    Widgets::Dress(*wheelObject->AddComponent<engine::ui::Image>(), InterfaceArt::kSteeringWheel);
    auto* wheel = wheelObject->AddComponent<engine::vehicle::SteeringWheel>();
    wheelObject->AddComponent<SteeringWheelTouch>(); // also turns the picture with the wheel
    input.steeringWheel = wheel;
    controls.wheel = wheelObject;
    // The provider is used without a null check, so it must already be on the screen; Build adds
    // it before calling this.
    screen.GetComponent<engine::vehicle::MobileInputProvider>()->SetSteeringWheel(wheel);
}

// Both buttons share a parent that fills the screen, so the controller manager can handle the pair
// as one object, just as it does the wheel. Letting go of either button calls DefaultSteer.
void BuildSteeringButtons(engine::Engine& e, engine::SceneObject& screen, VehicleInputManager& input,
                          ControllerManager& controls)
{
    engine::SceneObject* buttons = e.CreateObject(GameControllerScreen::kSteeringButtons, &screen);
    engine::ui::FillParent(*buttons);
    MakeHoldButton(e, GameControllerScreen::kLeft, "<", buttons, {-560.0f, -250.0f},
                   Call(input, &VehicleInputManager::SteerLeft),
                   Call(input, &VehicleInputManager::DefaultSteer));
    MakeHoldButton(e, GameControllerScreen::kRight, ">", buttons, {-380.0f, -250.0f},
                   Call(input, &VehicleInputManager::SteerRight),
                   Call(input, &VehicleInputManager::DefaultSteer));
    controls.button = buttons;
}

/// Lives in the level scene and removes the level's driving screen from the in-game menu (which
/// is kept across loads) when the scene goes.
class DrivingScreenOwner : public engine::Component
{
public:
    // May be empty by the time the scene goes, if the menu and the screen inside it were destroyed
    // first; hence the check below.
    engine::Ref<engine::SceneObject> screen;

protected:
    void OnDestroyed() override
    {
        if (engine::SceneObject* s = screen.Get())
            GetEngine().Destroy(s);
    }
};

// Looks the menu up at each press, so the button keeps no pointer to it and does nothing when
// there is no menu.
void OnPausePressed()
{
    if (auto* menu = Quillmar::UI::GameMenu::Instance())
        menu->OnPausePressed();
}

} // namespace

engine::SceneObject* GameControllerScreen::Build(engine::Engine& engine, float startFuel)
{
    // Stays null when there is no menu or the menu lacks the slot; both cases put the screen in
    // the active scene.
    engine::SceneObject* slot = nullptr;
    if (auto* menu = Quillmar::UI::GameMenu::Instance())
        slot = menu->Object().FindChild(kMenuSlot);
    // Built dormant: the managers' fields are set before anything on the screen starts.
    engine::SceneObject* screen = Widgets::Canvas(engine, kName, slot, -1);
    // Needed only inside the menu's slot, where unloading the scene would leave the screen behind.
    // A screen of the active scene goes with it and needs no owner.
    if (slot)
        engine.CreateObject("Driving Screen Owner")->AddComponent<DrivingScreenOwner>()->screen = screen;
    screen->SetActive(false);
    screen->SetTag(kName);
    BuildFuelGauge(engine, *screen, startFuel);
    BuildSpeedometer(engine, *screen);

    // These components go on before the controls, because the builders below store the wheel and
    // buttons in them and bind handlers to the input manager.
    screen->AddComponent<engine::vehicle::MobileInputProvider>();
    auto* input = screen->AddComponent<VehicleInputManager>();
    auto* controls = screen->AddComponent<ControllerManager>();
    screen->AddComponent<KeyboardDriving>(); // the same controls from a desktop keyboard
    // Both ways of steering are built every time; which one is used is decided later, from the
    // stored control type.
    BuildSteeringWheel(engine, *screen, *input, *controls);
    BuildSteeringButtons(engine, *screen, *input, *controls);
    MakeHoldButton(engine, kBrake, "Brake", screen, {380.0f, -250.0f},
                   Call(*input, &VehicleInputManager::OnBrakeInputPressed),
                   Call(*input, &VehicleInputManager::OnBrakeInputReleased), InterfaceArt::kBrakePedal);
    MakeHoldButton(engine, kThrottle, "Drive", screen, {560.0f, -250.0f},
                   Call(*input, &VehicleInputManager::OnThrottleInputPressed),
                   Call(*input, &VehicleInputManager::OnThrottleInputReleased), InterfaceArt::kThrottlePedal);
    engine::ui::Button* pause = Widgets::Button(engine, "Pause", screen, {560.0f, 310.0f}, OnPausePressed);
    // The helper takes only a caption and a position, so the name that lookups rely on and the
    // smaller size are set afterwards.
    pause->Object().SetName(kPause);
    pause->Object().Node().MakeRect().sizeDelta = {140.0f, 60.0f};

    // Starts everything at once. A field set or a control added after this line would come too
    // late for components that read it when they start.
    screen->SetActive(true);
    return screen;
}

} // namespace content
