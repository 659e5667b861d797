#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

#include <string>

namespace Veldra
{

class ScreenShotter;

/// The notice after a shot: once the shot is on disk, its text and the save folder show for a few
/// seconds of real time (also while the game is paused). A shot that could not be written says so
/// instead. A new shot restarts the notice.
class ScreenshotSavedManager : public engine::Component
{
public:
    static ScreenshotSavedManager* Instance() { return m_instance.Get(); }

    bool m_useShowScreenshotSavedText = true;
    engine::Ref<engine::ui::Text> m_screenshotSavedText;
    engine::Ref<engine::ui::Text> m_screenshotSavePath;
    /// Seconds of real time the notice stays.
    float m_showTimeInSeconds = 1.0f;
    bool m_screenshotterPresent = false;
    engine::Ref<ScreenShotter> m_screenshotter;

    /// The notice text when a shot could not be written.
    static constexpr const char* kFailedText = "Screenshot could not be saved, see the log";
    /// Longest a notice waits for its shot to reach the disk, seconds of real time.
    static constexpr double kWriteTimeout = 10.0;

    /// Restarts the notice.
    void ShowScreenshotSavedText();

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    static engine::Routine ShowScreenshotTakenText(engine::Ref<ScreenshotSavedManager> self);
    void SetShown(bool shown);

    /// The notice text as the scene set it, shown for a shot that was written.
    std::string m_savedText;
    inline static engine::Ref<ScreenshotSavedManager> m_instance;
};

} // namespace Veldra
