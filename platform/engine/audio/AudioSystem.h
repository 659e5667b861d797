#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/math/Vector3.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class AudioClip;
class AudioDevice;
class AudioRecorder;
class AudioReverb;
class AudioSource;
class Engine;

/// The sound of one engine: its device, the voices of the sources that play, the uploaded clips,
/// the listener and the recorders. A service of the engine, made the first time something needs it
/// and hooked into the engine's frame loop; the device opens the first time a clip must be heard,
/// and closes with the engine's services, after its scenes.
///
/// Windowed, it plays through the system's output in real time; where there is none it mixes
/// through a loopback device whose sound goes nowhere, so the game runs the same. Headless (tests,
/// scenarios) it mixes through a loopback device exactly the samples of each frame's real time,
/// which recorders receive.
///
/// Each frame, after rendering: the listener follows the first enabled AudioListener, every voice
/// takes its source's gain (volume x mixer group gain x master volume), pitch, loop and position,
/// voices pause while the application's audio is paused, and a loopback device mixes the frame.
class AudioSystem
{
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The engine's audio system, made (and hooked into its frame loop) on first use.
    static AudioSystem& Of(Engine& engine);
    /// The engine's audio system when it exists, else null.
    static AudioSystem* Find(const Engine& engine);

    /// The device, opened on first use; null when none could be opened (the game stays silent).
    AudioDevice* Device();
    /// True while a voice plays the source's clip on the device.
    bool HasVoice(const AudioSource& source) const;
    /// Number of voices on the device.
    int VoiceCount() const { return static_cast<int>(m_voices.size()); }

    /// The listener's reverb: a preset name such as "Room", "Forest" or "Cave" (see
    /// AudioReverb::PresetNames), or "" for none. Returns false, with a warning, for an unknown
    /// name or a device without effects; the reverb is then off.
    bool SetReverb(std::string_view preset);
    /// The reverb preset in use, "" for none.
    const std::string& Reverb() const { return m_reverbPreset; }

    // Called by the audio sources.
    /// Starts (or restarts) a voice playing `clip` for `source`. False when there is no device.
    bool StartVoice(AudioSource& source, const std::shared_ptr<const AudioClip>& clip);
    /// Stops and removes the source's voice, if it has one.
    void StopVoice(const AudioSource& source);

    // Called by the recorders; a recorder still registered when the system goes is detached.
    void AddRecorder(AudioRecorder& recorder);
    void RemoveRecorder(AudioRecorder& recorder);

    /// One frame: listener, voices, mixing. Called by the engine after rendering.
    void Mix();

private:
    /// What a voice was last told; the library recomputes a voice's mix for every change, so
    /// only what changed is sent.
    struct VoiceParameters
    {
        float gain = -1.0f; ///< impossible values: the first update sends everything
        float pitch = -1.0f;
        int loop = -1;
        int spatial = -1;
        int wet = -1;
        float minDistance = -1.0f;
        float maxDistance = -1.0f;
        Vector3 position{NAN, NAN, NAN};
    };
    struct Voice
    {
        Ref<AudioSource> source;
        std::uint32_t id = 0;
        bool pausedByApp = false;
        VoiceParameters sent;
    };
    /// The listener as last sent.
    struct ListenerParameters
    {
        float gain = -1.0f;
        Vector3 position{NAN, NAN, NAN};
        Vector3 forward;
        Vector3 up;
    };
    struct Upload
    {
        std::shared_ptr<const AudioClip> clip; ///< kept alive while its buffer exists
        std::uint32_t buffer = 0;
    };

    std::uint32_t BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void UpdateListener();
    void UpdateVoice(Voice& voice, bool appPaused);
    void RenderFrame();
    void CloseDevice();

    Engine& m_engine;
    std::unique_ptr<AudioDevice> m_device;
    bool m_deviceTried = false;
    std::vector<Voice> m_voices;
    std::map<const AudioClip*, Upload> m_uploads;
    std::vector<AudioRecorder*> m_recorders;
    ListenerParameters m_listenerSent;
    std::unique_ptr<AudioReverb> m_reverb;
    std::string m_reverbPreset;
    std::int64_t m_renderedFrames = 0; ///< sample frames mixed by a loopback device so far
    std::vector<float> m_mixBuffer;
};

} // namespace engine
