#include "content/art/InterfaceArt.h"
#include "content/menus/MenuTemplate.h"
#include "content/menus/MenuTemplates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/LevelManager.h"
#include "shell/LevelSelectMenu.h"
#include "shell/LoadingScreenManager.h"

#include <string>

namespace content
{
namespace
{
/// Level buttons on the level select; level k (from 1) is the scene "Level<k>" at build index k + 1.
constexpr int kLevelCount = 5;

/// A small marker picture at the right end of the button, named `name`.
engine::SceneObject* Marker(engine::Engine& e, const char* name, engine::SceneObject& button,
                            const char* sprite)
{
    return &Widgets::Icon(e, name, sprite, &button, {-34.0f, 0.0f}, {44.0f, 44.0f}, {1.0f, 0.5f})->Object();
}
} // namespace

engine::TemplateRef<Quillmar::UI::LevelSelectMenu> LevelSelectMenuTemplate()
{
    using Quillmar::UI::LevelSelectMenu;
    using Build = MenuTemplate<LevelSelectMenu>;
    static const engine::TemplateRef<LevelSelectMenu> kTemplate = Build::Make(
        "LevelSelectMenu", "Select Level",
        [](engine::Engine& e, engine::SceneObject& root, LevelSelectMenu& menu)
        {
            auto* levels = root.AddComponent<LevelManager>();
            for (int k = 0; k < kLevelCount; ++k)
            {
                const std::string scene = "Level" + std::to_string(k + 1);
                auto* button =
                    Widgets::Button(e, "Level " + std::to_string(k + 1), &root, Build::Row(k, 160.0f),
                                    [menu = engine::Ref<LevelSelectMenu>(&menu), scene]
                                    {
                                        if (LevelSelectMenu* live = menu.Get())
                                            live->OnLevelPressed(scene);
                                    });
                // The level select's own handler only opens the in-game menu; the load is this binding.
                // The loader lives on a kept object of its own: one under this menu would be hidden
                // with the menu, which would stop its routines.
                button->onClick.AddListener(
                    [&e, scene]
                    {
                        if (auto* loader = e.FindComponent<Quillmar::UI::LoadingScreenManager>())
                            loader->LoadScene(scene);
                    });
                levels->levelButtons.push_back(button);
                levels->openImages.push_back(Marker(e, "Open", button->Object(), InterfaceArt::kStar));
                levels->lockImages.push_back(Marker(e, "Lock", button->Object(), InterfaceArt::kLock));
            }
            Widgets::Button(e, "Back", &root, {0.0f, -300.0f},
                            Build::Call(menu, &LevelSelectMenu::OnBackPressed));
        });
    return kTemplate;
}

} // namespace content
