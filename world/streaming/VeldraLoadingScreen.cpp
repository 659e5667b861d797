/*
 * Drives a loading overlay from the terrain manager's progress events. The handlers run between
 * frames' fades: start and update show the canvas and move the bar, while end and time-out only
 * hide the bar and text and raise m_fadeout. The frame step then lowers the backdrop's alpha until
 * the canvas can be switched off. Each widget handle is checked before use, so a screen lacking
 * some of them still works.
 */
#include "world/streaming/VeldraLoadingScreen.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "world/streaming/TerrainLoaderManager.h"

namespace Veldra
{

void VeldraLoadingScreen::OnFirstActive()
{
    TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation();
    if (!manager)
        return;
    m_subscriptions[0] = manager->OnLoadProgressStarted.Subscribe([this] { OnLoadProgressStarted(); });
    m_subscriptions[1] =
        manager->OnLoadProgressUpdated.Subscribe([this](float p) { OnLoadProgressUpdated(p); });
    m_subscriptions[2] = manager->OnLoadProgressEnded.Subscribe([this] { OnLoadProgressEnded(); });
    m_subscriptions[3] = manager->OnLoadProgressTimeOut.Subscribe(
        [this](const std::vector<std::shared_ptr<TerrainScene>>& missing)
        { OnLoadProgressTimeOut(missing); });
    m_subscribed = true;
    // Tracking may have ended in the frame the screen was activated, before it could hear of it;
    // a screen that waited for an end already past would stay up for ever.
    if (!manager->m_progressTrackingRunning)
        OnLoadProgressEnded();
}

void VeldraLoadingScreen::OnDestroyed()
{
    // Teardown must not bring a new manager into being just to unsubscribe from it. The
    // m_subscribed flag keeps the initial zeros in m_subscriptions from being passed as real ids.
    TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation();
    if (!manager || !m_subscribed)
        return;
    manager->OnLoadProgressStarted.Unsubscribe(m_subscriptions[0]);
    manager->OnLoadProgressUpdated.Unsubscribe(m_subscriptions[1]);
    manager->OnLoadProgressEnded.Unsubscribe(m_subscriptions[2]);
    manager->OnLoadProgressTimeOut.Unsubscribe(m_subscriptions[3]);
    m_subscribed = false;
}

void VeldraLoadingScreen::SetCanvasEnabled(bool enabled)
{
    if (engine::ui::Canvas* canvas = m_canvas.Get())
        canvas->SetEnabled(enabled);
}

void VeldraLoadingScreen::OnLoadProgressStarted()
{
    SetCanvasEnabled(true);
    if (engine::ui::Image* image = m_image.Get())
    {
        // A finished fade leaves alpha at zero or below, so it is put back to opaque; reading the
        // colour first preserves the tint.
        engine::Color c = image->GetColor();
        c.a = 1.0f;
        image->SetColor(c);
    }
    if (engine::ui::Slider* bar = m_progressBar.Get())
        bar->SetValue(0.0f);
}

void VeldraLoadingScreen::OnLoadProgressUpdated(float progress)
{
    SetCanvasEnabled(true);
    if (engine::ui::Slider* bar = m_progressBar.Get())
        bar->SetValue(progress);
    // Full progress starts the fade without waiting for the end event. If that event follows, the
    // same flags are simply set again.
    if (progress >= 1.0f)
        OnLoadProgressEnded();
}

void VeldraLoadingScreen::OnLoadProgressEnded()
{
    m_fadeout = true;
    if (engine::ui::Slider* bar = m_progressBar.Get())
        bar->Object().SetActive(false);
    if (engine::ui::Text* text = m_text.Get())
        text->SetEnabled(false);
}

void VeldraLoadingScreen::OnLoadProgressTimeOut(
    const std::vector<std::shared_ptr<TerrainScene>>& missingScenes)
{
    engine::Log::Info("##########################################");
    engine::Log::Info("Loading Progress Timed Out! Missing Terrain Scenes:");
    for (const auto& tile : missingScenes)
    {
        std::string message =
            std::string("Regular Load State: ") + ToString(tile->m_regularLoadState) + " \r\n";
        message += "Regular Path: " + tile->m_scenePath + " \r\nRegular References: ";
        // An empty reference is logged as "null", so the list still shows that an entry was there.
        for (const auto& r : tile->m_regularReferences)
            message += (r ? r->Name() : std::string("null")) + ", ";
        message += "\r\n\r\n";
        message += std::string("Impostor Load State: ") + ToString(tile->m_impostorLoadState) + " \r\n";
        message += "Impostor Path: " + tile->m_impostorScenePath + " \r\nReferences: ";
        for (const auto& r : tile->m_impostorReferences)
            message += (r ? r->Name() : std::string("null")) + ", ";
        message += "\r\n\r\n";
        engine::Log::Info(message);
    }
    engine::Log::Info("##########################################");
    // A time-out closes the screen just like a success, so missing tiles cannot hold the player
    // behind it.
    OnLoadProgressEnded();
}

void VeldraLoadingScreen::OnFrame()
{
    if (!m_fadeout)
        return;
    engine::ui::Image* image = m_image.Get();
    // With no backdrop there is no alpha to count down, so the canvas goes off at once.
    if (!image)
    {
        SetCanvasEnabled(false);
        m_fadeout = false;
        return;
    }
    engine::Color c = image->GetColor();
    // Scaling by frame time keeps the fade independent of frame rate: at speed 2, a frame of 0.1 s
    // takes 0.2, and an opaque backdrop is gone in about half a second.
    c.a -= GetEngine().Time().deltaTime * m_fadeOutSpeed;
    image->SetColor(c);
    // The last step usually overshoots zero, hence the test for at or below it.
    if (c.a <= 0.0f)
    {
        SetCanvasEnabled(false);
        m_fadeout = false;
    }
}

} // namespace Veldra
