#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"
#include "shell/QuitMenu.h"

namespace Quillmar::UI
{

/// Run-wide game settings and the back key: sets 60 frames per second without vertical sync,
/// asks once per run for a store rating 3 s after it starts, and raises the quit confirmation when
/// the back key (Escape) goes down. Kept across scene loads; a second manager destroys its own
/// object at creation.
class GameManager : public engine::Component
{
public:
    /// Template of the quit confirmation, copied at the scene root on the back key. Empty: the key
    /// only logs.
    engine::TemplateRef<QuitMenu> quitMenu;

    /// The live manager, or null.
    static GameManager* Instance() { return _instance.Get(); }

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    static engine::Routine RequestRatingLater();

    inline static engine::Ref<GameManager> _instance;
};

} // namespace Quillmar::UI
