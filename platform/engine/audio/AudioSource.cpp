#include "platform/engine/audio/AudioSource.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void AudioSource::SetClip(std::string clip)
{
    if (clip == m_clip)
        return;
    Stop();
    m_clip = std::move(clip);
}

void AudioSource::SetClipLength(float seconds)
{
    m_clipLength = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

void AudioSource::SetVolume(float volume)
{
    m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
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
}

void AudioSource::Stop()
{
    m_playing = false;
    m_position = 0.0;
}

float AudioSource::AudibleVolume() const
{
    if (!m_playing || m_mute)
        return 0.0f;
    const AudioSettings& audio = GetEngine().App().Audio();
    return audio.paused ? 0.0f : m_volume * audio.masterVolume;
}

void AudioSource::OnFirstActive()
{
    if (m_playAtStart)
        Play();
}

void AudioSource::OnFrame()
{
    if (!m_playing || GetEngine().App().Audio().paused)
        return;
    m_position += GetEngine().Time().realDeltaTime;
    if (m_clipLength <= 0.0f || m_position < m_clipLength)
        return;
    if (m_loop)
        m_position = std::fmod(m_position, static_cast<double>(m_clipLength));
    else
        Stop();
}

void AudioSource::OnDisabled()
{
    Stop();
}

} // namespace engine
