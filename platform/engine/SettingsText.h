#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine
{

/// One stored setting: an integer, a float or a UTF-8 text.
using SettingsValue = std::variant<int, float, std::string>;
/// Stored settings by key, in key order.
using SettingsValues = std::map<std::string, SettingsValue, std::less<>>;

/// Something in a settings file that was not kept.
struct SettingsProblem
{
    std::string key;    ///< the key whose value was skipped; empty for damage outside a value
    std::string reason; ///< e.g. "the value is not an integer, a float or a text"
};

/// What ParseSettingsText made of a settings file.
struct ParsedSettings
{
    SettingsValues values;
    std::vector<SettingsProblem> problems;
    bool corrupt = false; ///< not a JSON object at all: no value could be read

    /// True when rewriting the file from `values` would lose something it holds.
    bool Damaged() const { return corrupt || !problems.empty(); }
};

/// Reads the text of a settings file (a JSON object of integers, floats and texts) keeping all it
/// can: a value of another kind, an integer outside the int range, a float outside the float range
/// or a text that is not valid UTF-8 is skipped with a problem naming its key; a comment, a
/// repeated key, text after the object or an early end is a problem that keeps every value read
/// before it. Never throws; linear in the size of the text, whatever its nesting.
ParsedSettings ParseSettingsText(std::string_view text);

/// The text of a settings file holding `values`, which ParseSettingsText reads back unchanged.
/// Keys and texts must be valid UTF-8 and floats finite (StoredSettings refuses anything else).
std::string FormatSettingsText(const SettingsValues& values);

} // namespace engine
