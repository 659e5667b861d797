#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <vector>

namespace content
{

/// Hides interface objects of another canvas while a menu that covers the screen (a pause, fuel or
/// settings menu: one with a backdrop) is on top of the menu stack, and shows again those it hid
/// once that menu is gone. The toolkit's window in free roam would otherwise float over the game's
/// menus.
class HiddenUnderMenus : public engine::Component
{
public:
    /// The objects to hide; each keeps the shown state it had when it is shown again.
    std::vector<engine::Ref<engine::SceneObject>> objects;

protected:
    void OnFrame() override;

private:
    static bool ScreenCovered();

    std::vector<engine::Ref<engine::SceneObject>> m_hidden;
};

} // namespace content
