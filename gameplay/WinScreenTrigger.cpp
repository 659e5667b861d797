/*
 * Handles reaching the goal: first activation fixes the next build index, which a vehicle's entry
 * later stores as progress after opening the menu.
 */
#include "gameplay/WinScreenTrigger.h"

#include "gameplay/ZoneEntry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioSource.h"
#include "shell/LevelCompleteMenu.h"

namespace Quillmar
{

void WinScreenTrigger::OnFirstActive()
{
    nextSceneLoad = GetEngine().Scenes().ActiveScene().BuildIndex() + 1;
    _audioSource = Object().GetComponent<engine::AudioSource>();
}

void WinScreenTrigger::OnTriggerEntered(engine::Collider& other)
{
    if (!gameplay::IsVehicle(other))
        return;
    engine::Log::Info("Level Complete");
    UI::LevelCompleteMenu::Open();
    gameplay::PlayUnlessPlaying(_audioSource);
    UnlockNextLevel();
}

void WinScreenTrigger::UnlockNextLevel()
{
    engine::StoredSettings& settings = GetEngine().Settings();
    // Writing only a larger index keeps a replay from lowering progress: with nextSceneLoad 4, a
    // stored 2 becomes 4 and a stored 6 stays.
    if (settings.GetInt("levelAt", 0) < nextSceneLoad)
        settings.SetInt("levelAt", nextSceneLoad);
}

engine::Routine WinScreenTrigger::ShowInterstitialAd()
{
    return gameplay::InterstitialAfterDelay();
}

} // namespace Quillmar
