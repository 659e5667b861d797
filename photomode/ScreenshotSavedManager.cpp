/*
 * Drives the notice as a routine that a key press or a direct call restarts. The routine polls the
 * shotter's pending count, chooses the text from the last result, shows it for the set time and
 * hides it. References to the texts and the shotter may be empty, so each is tested before use.
 */
#include "photomode/ScreenshotSavedManager.h"

#include "photomode/ScreenShotter.h"
#include "platform/engine/Engine.h"

namespace Veldra
{

void ScreenshotSavedManager::OnCreated()
{
    m_instance = this;
    // Kept because a failed shot overwrites the text object, and the next good shot must put the
    // scene's wording back.
    if (engine::ui::Text* text = m_screenshotSavedText.Get())
        m_savedText = text->GetText();
    SetShown(false);
    if (!m_screenshotter)
        m_screenshotter = GetEngine().FindComponent<ScreenShotter>();
    m_screenshotterPresent = static_cast<bool>(m_screenshotter);
}

void ScreenshotSavedManager::OnFrame()
{
    if (ScreenShotter* shotter = m_screenshotter.Get())
        if (GetEngine().GetInput().GetKeyDown(shotter->m_screenShotKey))
            ShowScreenshotSavedText();
}

void ScreenshotSavedManager::ShowScreenshotSavedText()
{
    // An earlier notice still running would otherwise hide the new one when its own time ran out.
    StopAllRoutines();
    if (m_useShowScreenshotSavedText)
        StartRoutine(ShowScreenshotTakenText(this));
}

void ScreenshotSavedManager::SetShown(bool shown)
{
    if (engine::ui::Text* text = m_screenshotSavedText.Get())
        text->Object().SetActive(shown);
    if (engine::ui::Text* path = m_screenshotSavePath.Get(); path && m_screenshotter)
        path->Object().SetActive(shown);
}

engine::Routine ScreenshotSavedManager::ShowScreenshotTakenText(engine::Ref<ScreenshotSavedManager> self)
{
    co_await engine::WaitEndOfFrame();
    // The notice claims only what reached the disk: it waits for the writer, in real time.
    for (double waited = 0.0;; waited += self->GetEngine().Time().realDeltaTime)
    {
        ScreenShotter* shotter = self->m_screenshotter.Get();
        if (!shotter || shotter->PendingShots() == 0 || waited > kWriteTimeout)
            break;
        co_await engine::WaitNextFrame();
    }
    ScreenshotSavedManager& notice = *self.Get(); // the routine ends with its owner
    ScreenShotter* shotter = notice.m_screenshotter.Get();
    // A wait that ran out leaves shots pending and so counts as not written, as does a shotter
    // that is gone.
    const bool written = shotter && shotter->PendingShots() == 0 && shotter->LastShotWritten();
    if (engine::ui::Text* text = notice.m_screenshotSavedText.Get())
        text->SetText(written ? notice.m_savedText : kFailedText);
    if (engine::ui::Text* path = notice.m_screenshotSavePath.Get(); path && shotter)
        path->SetText(shotter->m_lastSavedPath);
    notice.SetShown(true);
    co_await engine::WaitRealSeconds(notice.m_showTimeInSeconds);
    self->SetShown(false);
    self->StopAllRoutines();
}

} // namespace Veldra
