/*
 * Holds parameter values by name and, for each group, the name of the parameter that carries its
 * volume. GroupGain goes through both maps on each call, so a SetFloat is heard at the next read,
 * and groups naming the same parameter share one volume.
 */
#include "platform/engine/audio/AudioMixer.h"

#include "platform/engine/Log.h"

#include <cmath>

namespace engine
{

void AudioMixer::ExposeParameter(std::string name, float value)
{
    m_parameters.insert_or_assign(std::move(name), value);
}

void AudioMixer::AddGroup(std::string group, std::string parameter, float decibels)
{
    // Passes a copy, because the next line moves the name away. An already exposed parameter is
    // reset to `decibels`, also for other groups that use it.
    ExposeParameter(parameter, decibels);
    m_groupParameters.insert_or_assign(std::move(group), std::move(parameter));
}

bool AudioMixer::HasGroup(std::string_view group) const
{
    return m_groupParameters.find(group) != m_groupParameters.end();
}

float AudioMixer::GroupGain(std::string_view group) const
{
    auto it = m_groupParameters.find(group);
    if (it == m_groupParameters.end())
        return 1.0f;
    float decibels = 0.0f;
    // AddGroup exposed this parameter and nothing removes one, so the lookup finds it.
    GetFloat(it->second, decibels);
    return DecibelsToGain(decibels);
}

float AudioMixer::DecibelsToGain(float decibels)
{
    // A fader at its floor is off, not merely quiet.
    if (!(decibels > kSilentDecibels))
        return 0.0f;
    // Dividing by 20 gives amplitude rather than power: -20 dB becomes 0.1 and 6 dB about 2.
    return std::pow(10.0f, decibels / 20.0f);
}

bool AudioMixer::HasParameter(std::string_view name) const
{
    return m_parameters.find(name) != m_parameters.end();
}

std::vector<std::string> AudioMixer::ParameterNames() const
{
    std::vector<std::string> names;
    names.reserve(m_parameters.size());
    for (const auto& [name, value] : m_parameters)
        names.push_back(name);
    return names;
}

bool AudioMixer::SetFloat(std::string_view name, float value)
{
    auto it = m_parameters.find(name);
    if (it == m_parameters.end())
    {
        Log::Warning("Audio mixer \"" + m_name + "\" exposes no parameter \"" + std::string(name) + "\"");
        return false;
    }
    if (!std::isfinite(value))
    {
        Log::Warning("Audio mixer \"" + m_name + "\" parameter \"" + std::string(name) + "\" must be finite");
        return false;
    }
    it->second = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const
{
    auto it = m_parameters.find(name);
    if (it == m_parameters.end())
        return false;
    value = it->second;
    return true;
}

} // namespace engine
