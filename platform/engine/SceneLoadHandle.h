#pragma once

#include "platform/engine/Scene.h"

#include <memory>
#include <string>

namespace engine
{

/// What the scene manager and the holders of a load's handles share. Main thread only: the worker
/// that reads the file never touches it.
struct SceneLoadState
{
    std::string path;
    float progress = 0.0f;
    bool done = false;
    bool cancelled = false;
    bool cancelRequested = false;
    SceneHandle scene;
    std::string error;
};

/// A value that follows one additive scene load: its progress, whether it is done and how it ended,
/// and a way to call it off. Copies follow the same load. A default handle follows nothing.
class SceneLoadHandle
{
public:
    SceneLoadHandle() = default;
    explicit SceneLoadHandle(std::shared_ptr<SceneLoadState> state) : m_state(std::move(state)) {}

    /// The handle follows a load.
    bool IsValid() const { return m_state != nullptr; }
    /// 0 while the file is read and parsed, 1 once the load ended (loaded, failed or cancelled).
    float Progress() const { return m_state ? m_state->progress : 0.0f; }
    /// The load ended: its objects exist, or it failed, or it was cancelled.
    bool IsDone() const { return m_state && m_state->done; }
    /// The load ended without creating its scene because it was cancelled.
    bool IsCancelled() const { return m_state && m_state->cancelled; }
    /// The load ended with its scene created (the scene may have been unloaded since).
    bool Succeeded() const { return IsDone() && !IsCancelled() && m_state->error.empty(); }
    /// The loaded scene; invalid until the load succeeded.
    SceneHandle Scene() const { return m_state ? m_state->scene : SceneHandle(); }
    /// Why the load failed; empty while it runs and after success or cancellation.
    std::string Error() const { return m_state ? m_state->error : std::string(); }
    /// The path being loaded.
    std::string Path() const { return m_state ? m_state->path : std::string(); }
    /// Calls the load off: unless it already ended, no object of it is created and its completion
    /// handler is not called. The handle reads done and cancelled at the start of a later frame.
    void Cancel()
    {
        if (m_state && !m_state->done)
            m_state->cancelRequested = true;
    }

private:
    std::shared_ptr<SceneLoadState> m_state;
};

} // namespace engine
