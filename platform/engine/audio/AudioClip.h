#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine
{

/// A sound in memory: mono samples in -1..1 at a sample rate. Immutable once made and shared by
/// every source that plays it; the audio device uploads it once.
class AudioClip
{
public:
    /// `samples` outside -1..1 are clipped; a rate below 1 reads as 48000.
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& Name() const { return m_name; }
    int SampleRate() const { return m_sampleRate; }
    const std::vector<float>& Samples() const { return m_samples; }
    /// Length in seconds.
    float Length() const;

private:
    std::string m_name;
    int m_sampleRate;
    std::vector<float> m_samples;
};

/// The clips of the process by name, like templates: registered once (by the game's content at
/// start), found by every source that names them. Main thread only.
class AudioClipLibrary
{
public:
    /// Adds a clip, or replaces the one of the same name.
    static void Register(std::shared_ptr<const AudioClip> clip);
    /// The clip of this name, or null.
    static std::shared_ptr<const AudioClip> Find(const std::string& name);
};

} // namespace engine
