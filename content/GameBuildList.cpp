#include "content/GameBuildList.h"

#include "content/MainMenuScene.h"
#include "content/SplashScene.h"
#include "content/audio/GameSounds.h"
#include "content/levels/LevelScenes.h"
#include "platform/engine/Engine.h"

namespace content
{

void GameBuildList::AddTo(engine::SceneManager& scenes)
{
    GameSounds::Register();
    scenes.AddToBuildList(SplashScene::kName, SplashScene::Build);
    scenes.AddToBuildList(MainMenuScene::kName, MainMenuScene::Build);
    LevelScenes::AddTo(scenes);
}

} // namespace content
