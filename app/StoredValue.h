#pragma once

#include "app/ScenarioSteps.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine
{
class StoredSettings;
}

namespace app
{

/// Reads, writes, compares and prints stored-settings values of any of their three types.
class StoredValue
{
public:
    /// The value under `key` with the type it was stored with, or nothing when the key is absent.
    static std::optional<SettingValue> Read(const engine::StoredSettings& settings, std::string_view key);
    /// Stores `value` under `key` with its own type.
    static void Write(engine::StoredSettings& settings, std::string_view key, const SettingValue& value);
    /// Numbers are equal when their values are (3 equals 3.0); a text equals only the same text.
    static bool Same(const SettingValue& a, const SettingValue& b);
    /// `3`, `2.5` or `"text"`.
    static std::string Describe(const SettingValue& value);
};

} // namespace app
