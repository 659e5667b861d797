#include "content/levels/LevelScenes.h"

#include "content/levels/LevelProfile.h"
#include "content/levels/LevelScene.h"
#include "content/vehicles/TruckTemplate.h"
#include "platform/engine/Engine.h"

namespace content
{
namespace
{
void AddScene(engine::SceneManager& scenes, const LevelProfile& level)
{
    // One truck template per level: its tank starts with the level's fuel.
    auto truck = TruckTemplate::Make(level.startFuel);
    scenes.AddToBuildList(level.sceneName,
                          [&level, truck](engine::Engine& e) { LevelScene::Build(e, level, truck); });
}
} // namespace

void LevelScenes::AddTo(engine::SceneManager& scenes)
{
    for (const LevelProfile& level : LevelProfile::Missions())
        AddScene(scenes, level);
    AddScene(scenes, LevelProfile::FreeRoam());
}

} // namespace content
