#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine
{

class AudioSystem;
class Engine;

/// Keeps what the engine's loopback device mixes while the recorder lives: interleaved stereo
/// float samples, frame by frame, for tests and scenarios to measure what was played. Records
/// nothing while the game plays through a real output device, or once the engine is gone.
class AudioRecorder
{
public:
    /// Starts recording the engine's sound from its next frame on.
    explicit AudioRecorder(Engine& engine);
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    /// Samples per second of the recording.
    int SampleRate() const { return m_sampleRate; }
    /// Interleaved left, right samples.
    const std::vector<float>& Samples() const { return m_samples; }
    /// Seconds recorded.
    double Seconds() const;
    /// Root mean square level of both channels over [fromSeconds, toSeconds) of the recording;
    /// 0 where nothing was recorded.
    float Rms(double fromSeconds, double toSeconds) const;
    /// Root mean square of one channel (0 left, 1 right) over the same span.
    float ChannelRms(int channel, double fromSeconds, double toSeconds) const;
    /// Forgets what was recorded; recording goes on.
    void Clear() { m_samples.clear(); }
    /// Writes the recording as a 16-bit stereo WAV file. False when the file cannot be written.
    bool SaveWav(const std::filesystem::path& file) const;

    /// Called by the audio system with the frames it mixed.
    void Append(const float* interleaved, int frames);
    /// Called by the audio system when it goes before the recorder: recording ends.
    void Detach() { m_system = nullptr; }

private:
    float Level(int firstChannel, int channelStep, double fromSeconds, double toSeconds) const;

    AudioSystem* m_system;
    int m_sampleRate = 0;
    std::vector<float> m_samples;
};

} // namespace engine
