/*
 * Links the settings store to the scenario's value variant, picking the typed setter, comparison
 * or text form by the alternative the variant holds.
 */
#include "app/StoredValue.h"

#include "platform/engine/StoredSettings.h"

#include <sstream>

namespace app
{

std::optional<SettingValue> StoredValue::Read(const engine::StoredSettings& settings, std::string_view key)
{
    return settings.Find(key);
}

void StoredValue::Write(engine::StoredSettings& settings, std::string_view key, const SettingValue& value)
{
    if (const int* i = std::get_if<int>(&value))
        settings.SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&value))
        settings.SetFloat(key, *f);
    else
        settings.SetString(key, std::get<std::string>(value));
}

bool StoredValue::Same(const SettingValue& a, const SettingValue& b)
{
    const bool aText = std::holds_alternative<std::string>(a);
    const bool bText = std::holds_alternative<std::string>(b);
    // One text side settles it: the text "3" and the number 3 differ. The numeric path below
    // therefore never meets a string, on which std::get<float> would throw.
    if (aText || bText)
        return aText && bText && std::get<std::string>(a) == std::get<std::string>(b);
    // Both sides widen to double, which holds a 32-bit int and a float exactly; compared as
    // floats, 16777217 would equal 16777216.
    auto number = [](const SettingValue& v)
    { return std::holds_alternative<int>(v) ? double(std::get<int>(v)) : double(std::get<float>(v)); };
    return number(a) == number(b);
}

std::string StoredValue::Describe(const SettingValue& value)
{
    if (const int* i = std::get_if<int>(&value))
        return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value))
    {
        std::ostringstream text;
        // Streaming drops trailing zeros: 2.5 stays 2.5, where std::to_string would give 2.500000.
        text << *f;
        return text.str();
    }
    return "\"" + std::get<std::string>(value) + "\"";
}

} // namespace app
