#include "content/MainMenuScene.h"

#include "ads/AdsManager.h"
#include "content/SceneSetup.h"
#include "content/menus/MenuTemplates.h"
#include "shell/GameManager.h"
#include "shell/MenuManager.h"

namespace content
{

void MainMenuScene::Build(engine::Engine& engine)
{
    SceneSetup::EnsurePointerInput(engine);
    SceneSetup::AddConfigured<Quillmar::UI::MenuManager>(engine, "MenuManager", AssignMenuTemplates);
    SceneSetup::AddConfigured<Quillmar::UI::GameManager>(
        engine, "GameManager", [](Quillmar::UI::GameManager& game) { game.quitMenu = QuitMenuTemplate(); });
    engine.CreateObject("AdsManager")->AddComponent<Quillmar::Ads::AdsManager>();
    SceneSetup::EnsureLevelLoading(engine);
}

} // namespace content
