// Load progress of the streamed world: the loader manager's tracking at start-up.
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectSearch.h"
#include "world/streaming/TerrainLoader.h"
#include "world/streaming/TerrainLoaderManager.h"
#include "world/streaming/VeldraLoadingScreen.h"

namespace Veldra
{

void TerrainLoaderManager::LookUpLoadingScreen()
{
    // A screen found earlier is kept, and without streamed tiles there is no progress to show.
    if (m_loadingScreen || !HasDynamicLoadedTerrains())
        return;
    std::vector<VeldraLoadingScreen*> screens =
        engine::ObjectSearch::FindComponents<VeldraLoadingScreen>(GetEngine());
    if (!screens.empty())
        m_loadingScreen = screens.front();
}

void TerrainLoaderManager::StartTrackingProgress()
{
    // The first requests are made at once, so the first count already sees them.
    for (TerrainLoader* loader : engine::ObjectSearch::FindComponents<TerrainLoader>(GetEngine()))
        if (loader->LoadMode() == LoadMode::RuntimeAlways)
            loader->UpdateTerrains();
    m_progressTrackingRunning = true;
    // The time-out counts from here until the first change of progress.
    m_lastLoadingProgressTimeStamp = Now();
    OnLoadProgressStarted.Raise();
}

void TerrainLoaderManager::TrackProgress()
{
    int regularTotal = 0, regularLoaded = 0, impostorTotal = 0, impostorLoaded = 0;
    for (const auto& tile : TerrainScenes())
    {
        // A tile counts once, as regular if it has a regular reference and otherwise as impostor.
        // With 2 of 3 regular and 1 of 1 impostor tiles loaded, progress is 3 / 4 = 0.75.
        if (!tile->m_regularReferences.empty())
        {
            ++regularTotal;
            regularLoaded += tile->m_regularLoadState == LoadState::Loaded;
        }
        else if (!tile->m_impostorReferences.empty())
        {
            ++impostorTotal;
            impostorLoaded += tile->m_impostorLoadState == LoadState::Loaded;
        }
    }
    float progress = 0.0f;
    // Without referenced tiles progress stays 0. The cleared flag makes the time-out check below
    // return, so the end event is not raised a second time.
    if (regularTotal + impostorTotal < 1)
    {
        m_progressTrackingRunning = false;
        OnLoadProgressEnded.Raise();
    }
    else
        progress = static_cast<float>(regularLoaded + impostorLoaded) /
                   static_cast<float>(regularTotal + impostorTotal);
    OnLoadProgressUpdated.Raise(progress);
    if (progress >= 1.0f)
    {
        m_progressTrackingRunning = false;
        OnLoadProgressEnded.Raise();
        return;
    }
    const std::int64_t now = Now();
    // Every change of progress restarts the time-out, so a slow but advancing load does not run
    // into it.
    if (progress != m_lastTrackedProgressValue)
    {
        m_lastTrackedProgressValue = progress;
        m_lastLoadingProgressTimeStamp = now;
        return;
    }
    // With a stamp of 1000 and a time-out of 500 this still returns at 1500 and goes on from 1501.
    if (!m_progressTrackingRunning || m_lastLoadingProgressTimeStamp + m_trackLoadingProgressTimeOut >= now)
        return;
    m_progressTrackingRunning = false;
    if (OnLoadProgressTimeOut.HasHandlers())
    {
        // Built only when somebody listens. A tile holding both kinds of reference is listed if
        // either scene is not loaded, although the count above looks at its regular one alone.
        std::vector<std::shared_ptr<TerrainScene>> missing;
        for (const auto& tile : TerrainScenes())
            if ((!tile->m_regularReferences.empty() && tile->m_regularLoadState != LoadState::Loaded) ||
                (!tile->m_impostorReferences.empty() && tile->m_impostorLoadState != LoadState::Loaded))
                missing.push_back(tile);
        OnLoadProgressTimeOut.Raise(missing);
    }
    OnLoadProgressEnded.Raise();
}

} // namespace Veldra
