#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// A mixer asset: the named float parameters it exposes to game code (a group's volume in
/// decibels, an effect's level, ...). Shared by every field that names it, like a template, so a
/// value set once stays for the rest of the run. There is no sound output behind it; it keeps the
/// values that an output would read. Main thread only.
class AudioMixer
{
public:
    explicit AudioMixer(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }

    /// Exposes a parameter under `name` with its starting value, or resets an exposed one.
    void ExposeParameter(std::string name, float value);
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
};

} // namespace engine
