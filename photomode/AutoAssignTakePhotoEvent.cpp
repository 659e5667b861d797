/*
 * Connects a button's click to a screenshot component, searching for one if none is set.
 */
#include "photomode/AutoAssignTakePhotoEvent.h"

#include "photomode/ScreenShotter.h"
#include "platform/engine/Engine.h"

namespace Veldra
{

void AutoAssignTakePhotoEvent::OnFirstActive()
{
    if (!m_screenShotter)
        m_screenShotter = GetEngine().FindComponent<ScreenShotter>();
    engine::ui::Button* button = m_buttonUI.Get();
    if (!m_screenShotter || !button)
        return;
    // The listener keeps this handle and not `this`, and resolves it at each click.
    const engine::Ref<ScreenShotter> shotter = m_screenShotter;
    button->onClick.AddListener(
        [shotter]
        {
            if (ScreenShotter* live = shotter.Get())
                live->TakeHiResShot();
        });
}

} // namespace Veldra
