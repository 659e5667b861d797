#pragma once

#include "platform/engine/Component.h"

#include <cstdint>
#include <string_view>

namespace engine
{

/// The reverb presets a reverb filter can take, numbered as scenes store them. Each but `Off` and
/// `User` names one of the sound library's presets (AudioReverb::PresetNames).
enum class AudioReverbPreset : std::int32_t
{
    Off = 0,
    Generic = 1,
    PaddedCell = 2,
    Room = 3,
    Bathroom = 4,
    Livingroom = 5,
    Stoneroom = 6,
    Auditorium = 7,
    Concerthall = 8,
    Cave = 9,
    Arena = 10,
    Hangar = 11,
    CarpetedHallway = 12,
    Hallway = 13,
    StoneCorridor = 14,
    Alley = 15,
    Forest = 16,
    City = 17,
    Mountains = 18,
    Quarry = 19,
    Plain = 20,
    ParkingLot = 21,
    SewerPipe = 22,
    Underwater = 23,
    Drugged = 24,
    Dizzy = 25,
    Psychotic = 26,
    User = 27, ///< custom properties: heard as no reverb
};

/// The sound library's name of a preset ("Room", "Forest", ...); "" for Off, User and unknown numbers.
std::string_view AudioReverbPresetName(AudioReverbPreset preset);

/// The reverb of what the listener on this object hears (put it on the camera's object). While
/// enabled and active, its preset is the audio system's reverb; disabling it turns the reverb off.
class AudioReverbFilter : public Component
{
public:
    AudioReverbPreset reverbPreset() const { return m_preset; }
    /// Takes effect at once while the filter is enabled and active.
    void reverbPreset(AudioReverbPreset preset);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Apply();

    AudioReverbPreset m_preset = AudioReverbPreset::Generic;
};

} // namespace engine
