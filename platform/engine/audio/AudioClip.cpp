/*
 * Repairs raw samples into immutable clips and keeps one process-wide table of them by name.
 * Because the constructor settles rate and range, Length can divide without a check. Lookups share
 * ownership, so replacing a clip leaves current holders with the old one.
 */
#include "platform/engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine
{

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : m_name(std::move(name)), m_sampleRate(sampleRate >= 1 ? sampleRate : 48000),
      m_samples(std::move(samples))
{
    // Clamping alone would let NaN through, so non-finite samples become 0; 1.5 becomes 1.
    for (float& s : m_samples)
        s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}

float AudioClip::Length() const
{
    return static_cast<float>(static_cast<double>(m_samples.size()) / m_sampleRate);
}

namespace
{
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Clips()
{
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    return clips;
}
} // namespace

void AudioClipLibrary::Register(std::shared_ptr<const AudioClip> clip)
{
    if (clip)
        Clips().insert_or_assign(clip->Name(), std::move(clip));
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(const std::string& name)
{
    auto it = Clips().find(name);
    return it == Clips().end() ? nullptr : it->second;
}

} // namespace engine
