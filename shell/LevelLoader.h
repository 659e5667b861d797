#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <string>

namespace Quillmar::UI
{

/// Every scene change of the game: validates the request against the build list, opens the main
/// menu when the main menu scene is asked for by index, and wraps from the last scene back to the
/// main menu. All operations are static and act on the running engine; a load takes effect at the
/// end of the frame, after the caller has returned.
class LevelLoader : public engine::Component
{
public:
    /// Build index of the main menu scene "Main_Menu".
    inline static int mainMenuIndex = 1;

    /// The last LevelLoader component created, or null. Nothing needs one: all operations are
    /// static.
    static LevelLoader* Instance() { return instance.Get(); }

    /// Loads the build-list scene with this name; an unknown name logs a warning.
    static void LoadLevel(const std::string& levelName);
    /// Loads the scene at this build index (0 .. count-1), opening the main menu first when it is
    /// the main menu's index; an index out of range logs a warning.
    static void LoadLevel(int levelIndex);
    /// Loads the scene after the active one; after the last one, the main menu scene.
    static void LoadNextLevel();
    /// Loads the active scene again by its build index.
    static void ReloadLevel();
    /// Loads the main menu scene (and opens the main menu).
    static void LoadMainMenuLevel();
    /// Loads the free-roam scene "FreeRoam".
    static void LoadFreeRoamLevel();

protected:
    void OnCreated() override;

private:
    inline static engine::Ref<LevelLoader> instance;
};

} // namespace Quillmar::UI
