#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/loading/LoadingScreenStyle.h"

#include <string>

namespace engine::loading
{

/// A full-screen loading screen that covers a single-scene load: it is shown in the style asked
/// for, kept across the load, and removed once the new scene is up and the style's minimum display
/// time (real time) has passed. One screen exists at a time; a new request reuses it.
class LoadingScreen : public Component
{
public:
    /// Sort order of the screen's canvas, above the game's own canvases.
    static constexpr int CanvasSortOrder = 1000;

    /// Shows a screen of style `style` (unknown names fall back to "Standard" with a warning) and
    /// loads the build-list scene `sceneName` at the end of this frame. An unknown scene logs a
    /// warning and shows and loads nothing. Returns the screen, or null when nothing was shown.
    static LoadingScreen* Show(const std::string& style, const std::string& sceneName);

    /// Adds or replaces a style by its name.
    static void RegisterStyle(const LoadingScreenStyle& style);
    /// The style registered under `name`, or null.
    static const LoadingScreenStyle* FindStyle(const std::string& name);

    /// Load progress, 0 while the old scene is still up, 1 once the new scene is active.
    float Progress() const { return m_progress; }
    /// The scene this screen is loading.
    const std::string& SceneName() const { return m_sceneName; }
    /// The style this screen is shown in.
    const LoadingScreenStyle& Style() const { return m_style; }

private:
    void Begin(const LoadingScreenStyle& style, const std::string& sceneName);
    void ApplyStyle();
    Routine WaitForScene(int previousSceneId, double shownAt);

    LoadingScreenStyle m_style;
    std::string m_sceneName;
    float m_progress = 0.0f;
    RoutineId m_routine = 0;
};

} // namespace engine::loading
