#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// A mixer asset: groups that sources play into (music, effects), and the named float parameters
/// it exposes to game code. A group's volume is in decibels and may be exposed as a parameter, so
/// setting that parameter turns the group up or down; the audio system reads the groups' gains
/// every frame. Shared by every field that names it, like a template, so a value set once stays
/// for the rest of the run. Main thread only.
class AudioMixer
{
public:
    explicit AudioMixer(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }

    /// Lowest volume of a group; at or below it the group is silent.
    static constexpr float kSilentDecibels = -80.0f;

    /// Exposes a parameter under `name` with its starting value, or resets an exposed one.
    void ExposeParameter(std::string name, float value);
    /// Adds a group (or moves an existing one) whose volume in decibels is the exposed parameter
    /// `parameter`, starting at `decibels`.
    void AddGroup(std::string group, std::string parameter, float decibels = 0.0f);
    /// True when the mixer has this group.
    bool HasGroup(std::string_view group) const;
    /// The linear gain of a group, 0..: 1 at 0 dB, 0 at kSilentDecibels and below. A group the
    /// mixer does not have plays at full gain.
    float GroupGain(std::string_view group) const;
    /// Decibels to a linear gain, with kSilentDecibels and below (or not a number) as silence.
    static float DecibelsToGain(float decibels);
    /// True when a parameter of this name is exposed.
    bool HasParameter(std::string_view name) const;
    /// The exposed parameter names, sorted.
    std::vector<std::string> ParameterNames() const;

    /// Sets an exposed parameter. Returns false, with a warning, for a name that is not exposed or
    /// a value that is not finite; nothing changes then.
    bool SetFloat(std::string_view name, float value);
    /// Reads an exposed parameter into `value`. Returns false for a name that is not exposed, and
    /// leaves `value` as it was.
    bool GetFloat(std::string_view name, float& value) const;

private:
    std::string m_name;
    std::map<std::string, float, std::less<>> m_parameters;
    std::map<std::string, std::string, std::less<>> m_groupParameters; ///< group -> its volume parameter
};

} // namespace engine
