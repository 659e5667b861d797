#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Veldra
{

/// The text forms of the numbers in photo mode's value fields, in the player's number format.
/// Everything written here reads back through ParseFieldNumber: no thousands separators, the
/// player's decimal mark.
class FieldNumberText
{
public:
    FieldNumberText() = delete;

    /// Fixed point with one decimal ("N1"), e.g. 1234.5 as "1234.5" or "1234,5".
    static std::string OneDecimal(float value);
    /// The shortest fixed-point text that reads back as the same float ("0.35", "5").
    static std::string Shortest(float value);
    /// A finite number typed by the player: an optional sign, digits and one decimal mark (the
    /// player's or a dot). Nothing for anything else, including blanks and separators.
    static std::optional<float> Parse(std::string_view text);
    /// The player's decimal mark.
    static char DecimalMark();
};

} // namespace Veldra
