/*
 * Gives a run without a window real pictures by rendering off screen, and only on frames with a
 * capture pending. Attach builds the surface, then the renderer on it, then takes over the
 * engine's render hook. Each frame the hook may ask for a picture of the current scene before it
 * decides whether to draw. Finish asks for one last picture, draws it and reports on the run.
 */
#include "app/HeadlessScreen.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/FrameCapture.h"
#include "platform/render/OffscreenSurface.h"
#include "platform/render/SceneRenderer.h"

#include <cctype>
#include <cstdio>
#include <system_error>

namespace app
{
namespace
{
/// Scene names come from the build list; only plain characters go into a file name.
std::string FileSafe(const std::string& text)
{
    std::string safe;
    // The cast is needed because isalnum is undefined for negative char values. "Level 1/a"
    // becomes "Level_1_a".
    for (const char c : text)
        safe += std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ? c : '_';
    return safe.empty() ? "scene" : safe;
}
} // namespace

HeadlessScreen::HeadlessScreen(engine::Engine& game, std::filesystem::path folder)
    : m_game(game), m_folder(std::move(folder))
{
}

std::unique_ptr<HeadlessScreen> HeadlessScreen::Attach(engine::Engine& game, std::filesystem::path folder)
{
    std::unique_ptr<HeadlessScreen> screen(new HeadlessScreen(game, std::move(folder)));
    screen->m_surface = engine::OffscreenSurface::Create();
    if (!screen->m_surface)
        return nullptr;
    screen->m_renderer = engine::SceneRenderer::Create(game, *screen->m_surface);
    if (!screen->m_renderer)
        return nullptr;
    // Replaces the renderer's own hook, which would draw every frame.
    HeadlessScreen* raw = screen.get();
    // The hook keeps a plain pointer, which stays valid while the unique_ptr is moved because the
    // object itself doesn't move.
    game.SetRenderer([raw] { raw->OnRenderPoint(); });
    return screen;
}

HeadlessScreen::~HeadlessScreen()
{
    // The renderer unhooks itself and frees its GPU objects in the surface's context.
    m_renderer.reset();
}

void HeadlessScreen::OnRenderPoint()
{
    if (!m_folder.empty())
    {
        const double now = m_game.Time().realTime;
        const std::string scene = m_game.Scenes().ActiveScene().Name();
        // A change of name restarts the clock, so a scene left within 2 seconds gets no picture,
        // and one returned to later gets another. A reload under the same name goes unnoticed.
        if (scene != m_scene)
        {
            m_scene = scene;
            m_sceneSince = now;
            m_scenePictured = false;
        }
        if (!m_scenePictured && now - m_sceneSince >= kSettleSeconds)
        {
            m_scenePictured = true;
            RequestPicture(FileSafe(scene));
        }
    }
    // Counts every pending capture of this game, not just those requested above.
    if (engine::FrameCapture::Of(m_game).PendingCount() > 0)
        m_renderer->RenderFrame();
}

void HeadlessScreen::RequestPicture(const std::string& label)
{
    char number[16];
    // The number comes from the size before the push, so the first file starts with "01-". It
    // keeps names apart when a scene is pictured twice.
    std::snprintf(number, sizeof number, "%02zu", m_pictures.size() + 1);
    m_pictures.push_back(m_folder / (std::string(number) + "-" + label + ".png"));
    engine::FrameCapture::Of(m_game).CaptureScreen(m_pictures.back());
}

std::string HeadlessScreen::Finish()
{
    if (m_folder.empty())
        return {};
    RequestPicture("end-" + FileSafe(std::string(m_game.Scenes().ActiveScene().Name())));
    // The last frame is measured pass by pass for the summary.
    m_renderer->Profile().SetEnabled(true);
    // Must follow the request above, as it is this draw that fulfils it.
    m_renderer->RenderFrame();
    m_renderer->Profile().SetEnabled(false);
    // Counts the files that exist, not the requests made, so a picture that failed to be written
    // is left out. The error_code overload returns false instead of throwing.
    std::size_t written = 0;
    std::error_code error;
    for (const std::filesystem::path& picture : m_pictures)
        written += std::filesystem::is_regular_file(picture, error) ? 1 : 0;
    std::string passes;
    for (const engine::FrameProfile::Pass& pass : m_renderer->Profile().Passes())
    {
        char line[96];
        std::snprintf(line, sizeof line, "%s %.2f ms", pass.name.c_str(), pass.milliseconds);
        passes += (passes.empty() ? "" : ", ") + std::string(line);
    }
    return std::to_string(written) + " screenshot" + (written == 1 ? "" : "s") + " in " + m_folder.string() +
           "\nLast frame's render passes: " + passes;
}

} // namespace app
