#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Quillmar::UI
{

/// The quit confirmation the back key raises: an object of the active scene, not a menu of the
/// stack. At most one exists at a time; a copy made while one is shown destroys itself at creation.
class QuitMenu : public engine::Component
{
public:
    /// The live quit confirmation, or null; logs "Quit menu is null" when there is none.
    static QuitMenu* quitMenu();

    /// Quits the application.
    void OnQuitPressed();
    /// Removes this confirmation; the next back key press shows a new one.
    void OnCancelPressed();

protected:
    void OnCreated() override;

private:
    inline static engine::Ref<QuitMenu> _quitMenu;
};

} // namespace Quillmar::UI
