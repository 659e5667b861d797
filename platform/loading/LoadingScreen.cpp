#include "platform/loading/LoadingScreen.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FillParent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <map>

namespace engine::loading
{
namespace
{
std::map<std::string, LoadingScreenStyle, std::less<>>& Styles()
{
    static std::map<std::string, LoadingScreenStyle, std::less<>> styles{{"Standard", LoadingScreenStyle{}}};
    return styles;
}

// Built as a template so that the whole tree goes live (and runs its handlers) in one step.
std::shared_ptr<const Template> ScreenTemplate()
{
    return MakeTemplate("Loading Screen",
                        [](Engine& e)
                        {
                            SceneObject* root = e.CreateObject("Loading Screen");
                            ui::FillParent(*root);
                            // A canvas of its own, drawn over every other one: the screen must hide the menus
                            // and the old scene wherever it is shown from.
                            root->AddComponent<ui::Canvas>()->SetSortOrder(LoadingScreen::CanvasSortOrder);
                            root->AddComponent<LoadingScreen>();
                            SceneObject* background = e.CreateObject("Background", root);
                            ui::FillParent(*background);
                            background->AddComponent<ui::Image>();
                            SceneObject* caption = e.CreateObject("Caption", root);
                            ui::FillParent(*caption);
                            caption->AddComponent<ui::Text>();
                            return root;
                        });
}
} // namespace

void LoadingScreen::RegisterStyle(const LoadingScreenStyle& style)
{
    LoadingScreenStyle stored = style;
    if (stored.minimumDisplaySeconds < 0.0f)
        stored.minimumDisplaySeconds = 0.0f;
    Styles().insert_or_assign(stored.name, std::move(stored));
}

const LoadingScreenStyle* LoadingScreen::FindStyle(const std::string& name)
{
    auto& styles = Styles();
    auto it = styles.find(name);
    return it == styles.end() ? nullptr : &it->second;
}

LoadingScreen* LoadingScreen::Show(const std::string& style, const std::string& sceneName)
{
    Engine* e = Engine::Current();
    if (!e)
        return nullptr;
    if (!e->Scenes().CanLoad(sceneName))
    {
        Log::Warning("Loading screen: scene \"" + sceneName + "\" is not in the build list; nothing loaded");
        return nullptr;
    }
    const LoadingScreenStyle* chosen = FindStyle(style);
    if (!chosen)
    {
        Log::Warning("Loading screen: style \"" + style + "\" is unknown; showing \"Standard\"");
        chosen = FindStyle("Standard");
    }
    const LoadingScreenStyle copy = chosen ? *chosen : LoadingScreenStyle{};

    LoadingScreen* screen = e->FindComponent<LoadingScreen>();
    if (screen && screen->Object().IsDestroyRequested())
        screen = nullptr;
    if (!screen)
    {
        SceneObject* root = e->Instantiate(*ScreenTemplate());
        screen = root ? root->GetComponent<LoadingScreen>() : nullptr;
        if (!screen)
            return nullptr;
    }
    e->KeepAcrossLoads(&screen->Object());
    e->Scenes().Load(sceneName);
    screen->Begin(copy, sceneName);
    return screen;
}

void LoadingScreen::Begin(const LoadingScreenStyle& style, const std::string& sceneName)
{
    m_style = style;
    m_sceneName = sceneName;
    m_progress = 0.0f;
    ApplyStyle();
    if (m_routine != 0)
        StopRoutine(m_routine);
    Engine& e = GetEngine();
    m_routine = StartRoutine(WaitForScene(e.Scenes().ActiveScene().Id(), e.Time().realTime));
}

void LoadingScreen::ApplyStyle()
{
    if (auto* image = Object().GetComponentInChildren<ui::Image>())
    {
        image->SetColor(m_style.backgroundColor);
        image->SetSprite(m_style.backgroundSprite);
    }
    if (auto* text = Object().GetComponentInChildren<ui::Text>())
        text->SetText(m_style.caption);
}

Routine LoadingScreen::WaitForScene(int previousSceneId, double shownAt)
{
    Engine& e = GetEngine();
    // The single-scene load runs at the end of the frame that asked for it; should a later
    // request of that frame win, the screen covers that load instead, since any change of the
    // active scene ends the wait.
    while (e.Scenes().ActiveScene().Id() == previousSceneId && e.Scenes().LoadPending())
        co_await WaitNextFrame();
    m_progress = 1.0f;
    const double remaining = m_style.minimumDisplaySeconds - (e.Time().realTime - shownAt);
    if (remaining > 0.0)
        co_await WaitRealSeconds(remaining);
    m_routine = 0;
    e.Destroy(&Object());
}

} // namespace engine::loading
