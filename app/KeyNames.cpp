/*
 * Translates a key word from a scenario into a key code, ignoring case. Parse tries the forms in a
 * fixed order: single letter, single digit, function key, named key, then plain number. The order
 * matters where forms overlap, and a word that fits none gives no value.
 */
#include "app/KeyNames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace app
{
namespace
{
using engine::KeyCode;

struct NamedKey
{
    // Compared with the lowered word, so an entry containing a capital would never match.
    std::string_view name; // lower case
    KeyCode key;
};

constexpr std::array kNamedKeys{
    NamedKey{"escape", KeyCode::Escape},
    NamedKey{"space", KeyCode::Space},
    NamedKey{"return", KeyCode::Return},
    NamedKey{"enter", KeyCode::Return},
    NamedKey{"tab", KeyCode::Tab},
    NamedKey{"backspace", KeyCode::Backspace},
    NamedKey{"delete", KeyCode::Delete},
    NamedKey{"uparrow", KeyCode::UpArrow},
    NamedKey{"up", KeyCode::UpArrow},
    NamedKey{"downarrow", KeyCode::DownArrow},
    NamedKey{"down", KeyCode::DownArrow},
    NamedKey{"leftarrow", KeyCode::LeftArrow},
    NamedKey{"left", KeyCode::LeftArrow},
    NamedKey{"rightarrow", KeyCode::RightArrow},
    NamedKey{"right", KeyCode::RightArrow},
    NamedKey{"leftshift", KeyCode::LeftShift},
    NamedKey{"rightshift", KeyCode::RightShift},
    NamedKey{"leftcontrol", KeyCode::LeftControl},
    NamedKey{"rightcontrol", KeyCode::RightControl},
};

// Guards the cast in ParseCode, so a number outside the enumeration never becomes a KeyCode. A key
// added to the enumeration must be added here to be reachable by number.
bool IsKnownCode(int code)
{
    // Every value the key enumeration names: the ranges below are contiguous in it.
    return code == 8 || code == 9 || code == 13 || code == 27 || code == 32 || (code >= 48 && code <= 57) ||
           (code >= 97 && code <= 122) || code == 127 || (code >= 273 && code <= 276) ||
           (code >= 282 && code <= 293) || (code >= 303 && code <= 306);
}

std::optional<KeyCode> ParseCode(std::string_view word)
{
    int code = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), code);
    // Rejects trailing characters as well as overflow: "27x" parses as 27 but stops before the x.
    if (error != std::errc() || end != word.data() + word.size() || !IsKnownCode(code))
        return std::nullopt;
    return static_cast<KeyCode>(code);
}
} // namespace

std::optional<KeyCode> KeyNames::Parse(std::string_view word)
{
    if (word.empty())
        return std::nullopt;
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    // Relies on letter keys having their lower-case ASCII value: "A" is lowered to 'a', 97, which
    // is used as the code.
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z')
        return static_cast<KeyCode>(lower[0]);
    // A lone digit is the digit key, not a code: "8" gives Alpha0 + 8, while "08" falls through to
    // ParseCode and gives code 8.
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (lower[0] - '0'));
    // The second character must be a digit, so a lone "f" stays a letter. "f5" gives F1 + 4; "f13"
    // and "f1x" give no value.
    if (lower.size() >= 2 && lower[0] == 'f' && std::isdigit(static_cast<unsigned char>(lower[1])))
    {
        int n = 0;
        const auto [end, error] = std::from_chars(lower.data() + 1, lower.data() + lower.size(), n);
        if (error == std::errc() && end == lower.data() + lower.size() && n >= 1 && n <= 12)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
        return std::nullopt;
    }
    for (const NamedKey& named : kNamedKeys)
        if (named.name == lower)
            return named.key;
    // Comes last, so only words of two or more characters starting with a digit get here; a minus
    // sign never reaches ParseCode.
    if (std::isdigit(static_cast<unsigned char>(lower[0])))
        return ParseCode(lower);
    return std::nullopt;
}

} // namespace app
