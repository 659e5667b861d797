// The settings reader on any bytes: it never throws or crashes, keeps only valid values, and what
// it kept survives a rewrite exactly (the writer's output reads back clean and unchanged).
#include "fuzz/FuzzCheck.h"
#include "platform/engine/SettingsText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ParsedSettings parsed = engine::ParseSettingsText(text);
    Check(!parsed.corrupt || parsed.values.empty());
    for (const auto& [key, value] : parsed.values)
        if (const float* number = std::get_if<float>(&value))
            Check(std::isfinite(*number));

    const engine::ParsedSettings reread =
        engine::ParseSettingsText(engine::FormatSettingsText(parsed.values));
    Check(!reread.Damaged());
    Check(reread.values == parsed.values);
    return 0;
}
