/*
 * Turns floats into text with the player's decimal mark and reads such text back. Writing formats
 * in the locale-free form first and then swaps the dot for the mark; reading does the reverse and
 * rebuilds a dot-only string before converting it. DecimalMark serves both directions, so they
 * agree on the mark.
 */
#include "photomode/FieldNumberText.h"

#include "platform/engine/PlayerLocale.h"

#include <array>
#include <charconv>
#include <cmath>
#include <locale>

namespace Veldra
{
namespace
{
/// The classic-format text with its dot replaced by the player's decimal mark.
std::string WithPlayerMark(std::string text)
{
    const char mark = FieldNumberText::DecimalMark();
    for (char& c : text)
        if (c == '.')
            c = mark;
    return text;
}
} // namespace

char FieldNumberText::DecimalMark()
{
    const std::locale& locale = engine::PlayerLocale::Get();
    return std::use_facet<std::numpunct<char>>(locale).decimal_point();
}

std::string FieldNumberText::OneDecimal(float value)
{
    // The largest float has 39 digits before the dot, so 64 characters are enough and result.ec is
    // not tested.
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 1);
    std::string text(buffer.data(), result.ptr);
    // Small negatives round to a signed zero: -0.04 would otherwise show as "-0.0".
    if (text == "-0.0")
        text = "0.0";
    return WithPlayerMark(std::move(text));
}

std::string FieldNumberText::Shortest(float value)
{
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    return WithPlayerMark(std::string(buffer.data(), result.ptr));
}

std::optional<float> FieldNumberText::Parse(std::string_view text)
{
    const char mark = DecimalMark();
    std::string plain;
    int marks = 0;
    int digits = 0;
    // A leading plus is accepted but dropped, because from_chars takes none; a second mark falls
    // through to the rejection. With a comma as mark, "+1,5" becomes "1.5".
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c >= '0' && c <= '9')
        {
            ++digits;
            plain += c;
        }
        else if ((c == '-' || c == '+') && i == 0)
            plain += c == '-' ? "-" : "";
        else if ((c == '.' || c == mark) && ++marks == 1)
            plain += '.';
        else
            return std::nullopt;
    }
    // Catches blank text, a lone sign and a lone mark.
    if (digits == 0)
        return std::nullopt;
    float value = 0.0f;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec != std::errc{} || result.ptr != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace Veldra
