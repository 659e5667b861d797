#pragma once

namespace content
{

/// The game's sounds, synthesised in code (no recorded material): registered by name in the
/// engine's clip library, where the sources of scenes and templates find them.
class GameSounds
{
public:
    static constexpr const char* kEngine = "Engine";               ///< the truck's engine, looping
    static constexpr const char* kBrake = "Brake";                 ///< brake hiss and squeal, looping
    static constexpr const char* kSplash = "Splash";               ///< the truck falls into water
    static constexpr const char* kLevelComplete = "LevelComplete"; ///< the goal is reached
    static constexpr const char* kFall = "Fall";                   ///< over the cliff
    static constexpr const char* kCrash = "Crash";                 ///< into the barrier
    static constexpr const char* kClick = "Click";                 ///< a menu button is pressed
    static constexpr const char* kMusic = "Music";                 ///< the background music, looping

    /// Makes every clip and registers it; later calls do nothing.
    static void Register();
};

} // namespace content
