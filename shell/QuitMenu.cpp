/*
 * Registers the first confirmation created and turns away later copies; once it is destroyed the
 * handle reads null and a new one can register.
 */
#include "shell/QuitMenu.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Quillmar::UI
{

QuitMenu* QuitMenu::quitMenu()
{
    if (!_quitMenu)
        engine::Log::Info("Quit menu is null");
    return _quitMenu.Get();
}

void QuitMenu::OnCreated()
{
    // This accessor logs, so creating the first confirmation also writes the null message.
    QuitMenu* live = quitMenu();
    if (live && live != this)
    {
        GetEngine().Destroy(&Object());
        return;
    }
    _quitMenu = this;
}

void QuitMenu::OnQuitPressed()
{
    GetEngine().App().Quit();
}

void QuitMenu::OnCancelPressed()
{
    GetEngine().Destroy(&Object());
}

} // namespace Quillmar::UI
