/*
 * Funnels the scene changes into two checked loads, one by name and one by build index. Next,
 * reload and main menu work out an index and go through the index overload, so they share its
 * range check and its opening of the main menu. With no running engine, a request does nothing.
 */
#include "shell/LevelLoader.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "shell/MainMenu.h"

namespace Quillmar::UI
{
namespace
{
constexpr const char* kInvalidScene = "GameManager Load Level Error : Invalid Scene Specified";
}

void LevelLoader::OnCreated()
{
    instance = this;
}

void LevelLoader::LoadLevel(const std::string& levelName)
{
    engine::Engine* e = engine::Engine::Current();
    if (!e)
        return;
    // Loading by name does not open the main menu, even when the name is that scene's.
    if (e->Scenes().CanLoad(levelName))
        e->Scenes().Load(levelName);
    else
        engine::Log::Warning(kInvalidScene);
}

void LevelLoader::LoadLevel(int levelIndex)
{
    engine::Engine* e = engine::Engine::Current();
    if (!e)
        return;
    if (levelIndex < 0 || levelIndex >= e->Scenes().BuildCount())
    {
        engine::Log::Warning(kInvalidScene);
        return;
    }
    if (levelIndex == mainMenuIndex)
        MainMenu::Open();
    e->Scenes().Load(levelIndex);
}

void LevelLoader::LoadNextLevel()
{
    engine::Engine* e = engine::Engine::Current();
    if (!e)
        return;
    const int count = e->Scenes().BuildCount();
    // An empty build list must leave here, because the remainder below would divide by zero.
    if (count <= 0)
    {
        // Nothing to wrap around; the index check reports the empty build list.
        LoadLevel(mainMenuIndex);
        return;
    }
    // With 5 scenes, index 2 gives 3, while index 4 gives 5 % 5 = 0, which is then raised to
    // mainMenuIndex, 1 by default.
    int next = (e->Scenes().ActiveScene().BuildIndex() + 1) % count;
    if (next < mainMenuIndex)
        next = mainMenuIndex;
    LoadLevel(next);
}

void LevelLoader::ReloadLevel()
{
    engine::Engine* e = engine::Engine::Current();
    if (!e)
        return;
    LoadLevel(e->Scenes().ActiveScene().BuildIndex());
}

void LevelLoader::LoadMainMenuLevel()
{
    LoadLevel(mainMenuIndex);
}

void LevelLoader::LoadFreeRoamLevel()
{
    LoadLevel(std::string("FreeRoam"));
}

} // namespace Quillmar::UI
