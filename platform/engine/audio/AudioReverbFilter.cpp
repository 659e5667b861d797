/*
 * Passes a preset's library name to the engine's audio system while the component is enabled. The
 * setter and OnEnabled share one path, Apply; disabling sends the empty name instead. The system
 * holds one reverb, so among several filters the last call counts.
 */
#include "platform/engine/audio/AudioReverbFilter.h"

#include "platform/engine/audio/AudioSystem.h"

#include <array>

namespace engine
{
namespace
{
// Indexed by preset number: the library's presets in its own order, between Off and User.
constexpr std::array<std::string_view, 28> kNames = {
    "",          "Generic",  "PaddedCell", "Room",     "Bathroom",   "LivingRoom", "StoneRoom",
    "Auditorium", "ConcertHall", "Cave",   "Arena",    "Hangar",     "CarpetedHallway", "Hallway",
    "StoneCorridor", "Alley", "Forest",    "City",     "Mountains",  "Quarry",     "Plain",
    "ParkingLot", "SewerPipe", "Underwater", "Drugged", "Dizzy",     "Psychotic",  "",
};
} // namespace

std::string_view AudioReverbPresetName(AudioReverbPreset preset)
{
    // A negative number turns into a huge unsigned value here, so the single upper bound check
    // also gives it the empty name.
    const auto i = static_cast<std::size_t>(preset);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

void AudioReverbFilter::reverbPreset(AudioReverbPreset preset)
{
    m_preset = preset;
    if (IsActiveAndEnabled())
        Apply();
}

void AudioReverbFilter::OnEnabled() { Apply(); }

void AudioReverbFilter::OnDisabled()
{
    // Find rather than Of: turning the reverb off creates no audio system.
    if (AudioSystem* audio = AudioSystem::Find(GetEngine()))
        audio->SetReverb("");
}

void AudioReverbFilter::Apply() { AudioSystem::Of(GetEngine()).SetReverb(AudioReverbPresetName(m_preset)); }

} // namespace engine
