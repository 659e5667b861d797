#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class SceneObject;
}

namespace Quillmar::UI
{

/// Loads scenes behind the loading screen and opens the fitting menu afterwards. Its buttons'
/// handlers are public; it can also load `sceneName` when first active, or when an object enters or
/// leaves its trigger zone. The 4 s in-game menu routine belongs to this component, so its object
/// must outlive the load: kept already (a menu), or listed in `dontDestroyOnLoad`.
class LoadingScreenManager : public engine::Component
{
public:
    /// Style of loading screen to show.
    std::string loadingScreenStyle = "Standard";
    /// Load `sceneName` as soon as the component is first active.
    bool startLoadingAtStart = false;
    /// Scene loaded at start or from the trigger zone.
    std::string sceneName;
    /// Objects kept across the load.
    std::vector<engine::Ref<engine::SceneObject>> dontDestroyOnLoad;
    /// An object entering the trigger zone loads `sceneName`.
    bool loadOnTriggerEnter = false;
    /// An object leaving the trigger zone loads `sceneName`.
    bool loadOnTriggerExit = false;
    /// Tag the object entering or leaving must carry; empty: any object.
    std::string triggerTag;

    /// Loads `targetScene` behind the loading screen; then opens the in-game menu 4 s of game time
    /// later, or, for "Main_Menu", resumes time and opens the main menu (pushed twice). An unknown
    /// scene is only reported.
    void LoadScene(const std::string& targetScene);
    /// Loads the scene named `prefix` followed by the active scene's build index in decimal, and
    /// opens the in-game menu at once.
    void LoadNextScene(const std::string& prefix);
    /// Sets the style of the loading screens shown from now on.
    void SetStyle(const std::string& styleName);

    /// An object entered this component's trigger zone: loads `sceneName` when enabled (no menu).
    void OnZoneEntered(engine::SceneObject& other);
    /// An object left this component's trigger zone: loads `sceneName` when enabled (no menu).
    void OnZoneExited(engine::SceneObject& other);

protected:
    void OnFirstActive() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerExited(engine::Collider& other) override;

private:
    bool ShowLoadingScreen(const std::string& targetScene);
    void KeepListedObjects();
    void LoadFromZone(engine::SceneObject& other);
    engine::Routine OpenGameMenuLater();
};

} // namespace Quillmar::UI
