/*
 * Registers the game's sounds and interface art, then appends its scenes; the order of the calls
 * fixes each scene's build index.
 */
#include "content/GameBuildList.h"

#include "content/MainMenuScene.h"
#include "content/SplashScene.h"
#include "content/audio/GameSounds.h"
#include "content/art/InterfaceArt.h"
#include "content/levels/LevelScenes.h"
#include "content/photomode/PhotoModeGalleryScene.h"
#include "platform/engine/Engine.h"

namespace content
{

void GameBuildList::AddTo(engine::SceneManager& scenes)
{
    GameSounds::Register();
    InterfaceArt::AddToLibrary();
    // On an empty list the splash gets index 0 and the main menu 1, with the levels after them.
    scenes.AddToBuildList(SplashScene::kName, SplashScene::Build);
    scenes.AddToBuildList(MainMenuScene::kName, MainMenuScene::Build);
    LevelScenes::AddTo(scenes);
}

void GameBuildList::AddGalleries(engine::SceneManager& scenes)
{
    scenes.AddToBuildList(PhotoModeGalleryScene::kName, PhotoModeGalleryScene::Build);
}

} // namespace content
