#include "app/WindowedGame.h"

#include "app/ProfileOverlay.h"
#include "app/SessionRecorder.h"
#include "content/GameBuildList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "shell/MenuManager.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace app
{
namespace
{
/// Sends the log to a stream while alive, one flushed line each, so a terminal or a pipe sees
/// every line as it happens.
class PrintedLog
{
public:
    explicit PrintedLog(std::ostream& out) : m_out(out)
    {
        m_previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text)
                                          { Write(level, text); });
    }
    ~PrintedLog() { engine::Log::SetSink(std::move(m_previous)); }
    PrintedLog(const PrintedLog&) = delete;
    PrintedLog& operator=(const PrintedLog&) = delete;

private:
    void Write(engine::LogLevel level, std::string_view text)
    {
        if (level != engine::LogLevel::Info)
            m_out << engine::Log::LevelName(level) << ": ";
        m_out << text << std::endl;
    }

    std::ostream& m_out;
    engine::Log::Sink m_previous;
};

/// Waits out the rest of a frame so the loop runs at most at the target frame rate. A frame that
/// took longer starts the next at once; the schedule never tries to catch up on lost frames. A
/// frame that ends just before its time (a window whose buffer swap waits for the display's
/// refresh) does not wait either, or the swap would miss the next refresh.
class FramePacer
{
public:
    void Wait(int framesPerSecond)
    {
        using Clock = std::chrono::steady_clock;
        constexpr auto kSlack = std::chrono::milliseconds(2);
        const auto period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / static_cast<double>(framesPerSecond)));
        const Clock::time_point now = Clock::now();
        if (now + kSlack < m_next)
            std::this_thread::sleep_until(m_next);
        else if (now > m_next)
            m_next = now;
        m_next += period;
    }

private:
    std::chrono::steady_clock::time_point m_next;
};

/// Prints which scene is active and which menu is on top whenever either changes, so whoever
/// watches the output (a developer, a test driving the window) can follow the game's screens.
class ScreenReport
{
public:
    explicit ScreenReport(std::ostream& out) : m_out(out) {}

    void Update(engine::Engine& game)
    {
        const std::string scene(game.Scenes().ActiveScene().Name());
        if (scene != m_scene)
        {
            m_scene = scene;
            m_out << "ridgehaul: scene " << scene << std::endl;
        }
        const std::string menu = TopMenu();
        if (menu != m_menu)
        {
            m_menu = menu;
            m_out << "ridgehaul: menu " << menu << std::endl;
        }
    }

private:
    static std::string TopMenu()
    {
        const std::string name = Quillmar::UI::MenuManager::TopMenuName();
        return name.empty() ? "none" : name;
    }

    std::ostream& m_out;
    std::string m_scene;
    std::string m_menu = "none";
};
} // namespace

WindowedGame::WindowedGame(std::ostream& out, WindowedSettings settings)
    : m_out(out), m_settings(std::move(settings))
{
}

std::optional<int> WindowedGame::Play()
{
    PrintedLog log(m_out);
    // Declared in this order so they end in reverse: the renderer before the engine it hooks into,
    // both before the window whose context holds the GPU objects.
    std::unique_ptr<engine::Window> window =
        engine::Window::Create("Ridgehaul", m_settings.width, m_settings.height, /*vSyncCount*/ 1);
    if (!window)
        return std::nullopt;

    engine::EngineOptions options;
    std::unique_ptr<SessionRecorder> recorder;
    if (!m_settings.recordFile.empty())
    {
        recorder = std::make_unique<SessionRecorder>(m_settings.recordFile);
        options.clock = std::make_unique<engine::SimulatedClock>();
    }
    else
        options.clock = std::make_unique<engine::SystemClock>();
    options.settingsFile = m_settings.settingsFile;
    options.seed = m_settings.seed;
    options.headless = false;
    engine::Engine game(std::move(options));
    content::GameBuildList::AddTo(game.Scenes());
    content::GameBuildList::AddGalleries(game.Scenes());
    if (game.Scenes().BuildCount() == 0)
    {
        engine::Log::Error("The build list is empty; there is nothing to play");
        return 1;
    }
    std::unique_ptr<engine::SceneRenderer> renderer = engine::SceneRenderer::Create(game, *window);
    if (!renderer)
    {
        engine::Log::Error("The window cannot draw the game");
        return 1;
    }

    if (m_settings.startScene.empty())
        game.Scenes().Load(0);
    else if (game.Scenes().BuildIndexOf(m_settings.startScene) >= 0)
        game.Scenes().Load(m_settings.startScene);
    else
    {
        engine::Log::Error("There is no scene " + m_settings.startScene + " to start in");
        return 2;
    }
    if (recorder)
        recorder->Begin(game, m_settings.seed);
    FramePacer pacer;
    ProfileOverlay overlay(game, renderer->Profile());
    ScreenReport report(m_out);
    while (!game.App().QuitRequested())
    {
        window->PumpEvents(game);
        if (game.GetInput().GetKeyDown(engine::KeyCode::F3))
            overlay.Toggle();
        overlay.Update();
        game.Step();
        if (recorder)
            recorder->AfterFrame(game);
        report.Update(game);
        const int target = game.App().TargetFrameRate();
        pacer.Wait(target > 0 ? target : kDefaultFrameRate);
    }
    if (recorder)
        recorder->Finish(game);
    engine::Log::Info("Ridgehaul closed");
    renderer.reset();
    return 0;
}

} // namespace app
