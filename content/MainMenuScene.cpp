/*
 * Fills the active scene with the main menu's objects: input, menu and game managers, ads, level
 * loading, music, camera and screenshot helper. It runs on each load of the scene, so the pointer
 * input and the level loader, which outlive a load, are only created when missing. The managers
 * receive their menu templates through callbacks.
 */
#include "content/MainMenuScene.h"

#include "ads/AdsManager.h"
#include "content/SceneSetup.h"
#include "content/audio/GameAudioObjects.h"
#include "content/menus/MenuTemplates.h"
#include "gameplay/MakeScreenshotByMouseClick.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/render/Camera.h"
#include "shell/GameManager.h"
#include "shell/MenuManager.h"

namespace content
{

void MainMenuScene::Build(engine::Engine& engine)
{
    // Does nothing when an earlier scene has already made the pointer input.
    SceneSetup::EnsurePointerInput(engine);
    SceneSetup::AddConfigured<Quillmar::UI::MenuManager>(engine, "MenuManager", AssignMenuTemplates);
    SceneSetup::AddConfigured<Quillmar::UI::GameManager>(
        engine, "GameManager", [](Quillmar::UI::GameManager& game) { game.quitMenu = QuitMenuTemplate(); });
    engine.CreateObject("AdsManager")->AddComponent<Quillmar::Ads::AdsManager>();
    SceneSetup::EnsureLevelLoading(engine);
    GameAudioObjects::EnsureMusic(engine);

    // The menus' camera: a plain background behind them, and the size of the debug screenshots.
    engine::SceneObject* cameraObject = engine.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.05f, 0.06f, 0.08f, 1.0f});
    cameraObject->AddComponent<engine::AudioListener>();
    // Comes after the camera because the callback hands over its pointer, captured by value.
    SceneSetup::AddConfigured<MakeScreenshotByMouseClick>(engine, "Screenshot By Mouse Click",
                                                          [camera](MakeScreenshotByMouseClick& shooter)
                                                          { shooter.mainCamera = camera; });
}

} // namespace content
