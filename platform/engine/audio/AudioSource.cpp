/*
 * Keeps a clip's playback state on its own clock and asks the audio system for a voice when there
 * are samples to hear. Play rewinds, looks up the samples and starts the voice; OnFrame then
 * advances the position and ends or wraps playback, with or without a voice. Volume, pitch and the
 * other settings are only stored here, and the system reads them each time it mixes.
 */
#include "platform/engine/audio/AudioSource.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
float Finite(float value, float fallback)
{
    // Infinities take the fallback too, so an infinite volume ends up 0, not 1.
    return std::isfinite(value) ? value : fallback;
}
} // namespace

void AudioSource::SetClip(std::string clip)
{
    if (clip == m_clip)
        return;
    Stop();
    m_clip = std::move(clip);
    m_samples.reset();
    ResolveClip();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip)
{
    // A null clip never counts as unchanged: it stops playback and clears the name, after which
    // Play does nothing.
    if (clip && clip == m_samples)
        return;
    Stop();
    m_clip = clip ? clip->Name() : std::string();
    m_samples = std::move(clip);
}

void AudioSource::ResolveClip()
{
    // Content may register its clips after a source names one; look again until found.
    if (!m_samples && !m_clip.empty())
        m_samples = AudioClipLibrary::Find(m_clip);
}

float AudioSource::ClipLength() const
{
    return m_samples ? m_samples->Length() : m_clipLength;
}

void AudioSource::SetClipLength(float seconds)
{
    m_clipLength = std::max(Finite(seconds, 0.0f), 0.0f);
}

void AudioSource::SetVolume(float volume)
{
    m_volume = std::clamp(Finite(volume, 0.0f), 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch)
{
    m_pitch = std::clamp(Finite(pitch, 1.0f), 0.25f, 4.0f);
}

void AudioSource::SetDistances(float minDistance, float maxDistance)
{
    // The minimum is settled first because it bounds the maximum: (5, 2) becomes 5 and 5.
    m_minDistance = std::max(Finite(minDistance, 1.0f), 0.01f);
    m_maxDistance = std::max(Finite(maxDistance, m_minDistance), m_minDistance);
}

void AudioSource::SetOutput(std::shared_ptr<const AudioMixer> mixer, std::string group)
{
    m_mixer = std::move(mixer);
    m_group = std::move(group);
}

void AudioSource::Play()
{
    if (m_clip.empty())
        return;
    if (!IsActiveAndEnabled())
    {
        Log::Warning("Audio source on " + Object().Name() + " cannot play while inactive");
        return;
    }
    m_position = 0.0;
    m_playing = true;
    // Second chance for a name that had no samples when it was set. If there are still none,
    // playback runs silently on the clock alone.
    ResolveClip();
    if (m_samples)
        AudioSystem::Of(GetEngine()).StartVoice(*this, m_samples);
}

void AudioSource::Stop()
{
    m_playing = false;
    m_position = 0.0;
    StopVoice();
}

void AudioSource::StopVoice()
{
    // Stopping must not bring an audio system into being, hence Find.
    if (AudioSystem* system = AudioSystem::Find(GetEngine()))
        system->StopVoice(*this);
}

float AudioSource::MixGain() const
{
    if (m_mute)
        return 0.0f;
    return m_volume * (m_mixer ? m_mixer->GroupGain(m_group) : 1.0f);
}

float AudioSource::AudibleVolume() const
{
    if (!m_playing || m_paused)
        return 0.0f;
    // Distance from the listener is not counted, even for a spatial source.
    const AudioSettings& audio = GetEngine().App().Audio();
    return audio.paused ? 0.0f : MixGain() * std::clamp(Finite(audio.masterVolume, 0.0f), 0.0f, 1.0f);
}

void AudioSource::OnFirstActive()
{
    if (m_playAtStart)
        Play();
}

void AudioSource::OnFrame()
{
    if (!m_playing || m_paused || GetEngine().App().Audio().paused)
        return;
    // The position is in clip seconds, so at pitch 2 a 3 second clip ends after 1.5 real seconds.
    m_position += static_cast<double>(GetEngine().Time().realDeltaTime) * m_pitch;
    const float length = ClipLength();
    if (length <= 0.0f || m_position < length)
        return;
    if (m_loop)
    {
        // The remainder keeps the loop in step even when one frame spans several rounds: 5.5
        // seconds into a 2 second clip becomes 1.5.
        m_position = std::fmod(m_position, static_cast<double>(length));
        return;
    }
    Stop();
    if (m_destroyWhenDone)
        GetEngine().Destroy(&Object());
}

void AudioSource::OnDisabled()
{
    Stop();
}

} // namespace engine
