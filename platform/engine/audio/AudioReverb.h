#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine
{

/// The listener's reverb: one effect slot on the device holding a reverb whose properties come
/// from a named preset of the sound library ("Room", "Forest", "Cave", ...). Spatial voices send
/// into it; music and interface sounds stay dry. Made and used only while its device's context is
/// current.
class AudioReverb
{
public:
    /// The properties of one preset, as the library's preset table gives them.
    struct Preset;

    /// The preset of this name (exact spelling, e.g. "StoneRoom"), or null.
    static const Preset* FindPreset(std::string_view name);
    /// Every preset name, in the library's order.
    static std::vector<std::string_view> PresetNames();

    /// The reverb of the current device, or null when it has no effects.
    static std::unique_ptr<AudioReverb> Create();
    ~AudioReverb();
    AudioReverb(const AudioReverb&) = delete;
    AudioReverb& operator=(const AudioReverb&) = delete;

    /// Loads a preset into the slot; null empties it (no reverb).
    void Set(const Preset* preset);
    /// Connects a voice's send to the slot, or disconnects it.
    void Route(std::uint32_t voice, bool wet);

private:
    AudioReverb() = default;

    std::uint32_t m_effect = 0;
    std::uint32_t m_slot = 0;
    bool m_eax = false; ///< the extended reverb (with echo and modulation) is available
};

} // namespace engine
