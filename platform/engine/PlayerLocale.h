#pragma once

#include <locale>
#include <string>

namespace engine
{

/// The number format of the player's language, for numbers the game shows on screen (a gauge, a
/// speedometer). Only those use it: files, logs and everything else the program writes keep the
/// classic format, so a player's locale can never change what is stored or parsed. Classic until
/// the application sets it, normally from the environment at start.
class PlayerLocale
{
public:
    /// The locale for numbers shown to the player.
    static const std::locale& Get();
    /// Replaces it (tests, or a game that lets the player choose).
    static void Set(const std::locale& locale);
    /// Takes the numeric format the environment names (LC_ALL, LC_NUMERIC, LANG). An unknown or
    /// missing locale keeps the classic format and returns the reason, else returns empty.
    static std::string SetFromEnvironment();
};

} // namespace engine
