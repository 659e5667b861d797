/*
 * Reads a flat JSON object into typed settings with a list of problems, and writes settings back
 * as JSON. One cursor moves through the text: each member's extent is measured, its key decoded,
 * and its value converted and stored or reported. Broken structure stops the scan but keeps the
 * members already read, while an unusable value is dropped and the scan goes on. Only a text that
 * does not open with a brace is marked corrupt.
 */
#include "platform/engine/SettingsText.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine
{
namespace
{
using Json = nlohmann::json;
constexpr std::size_t kEnd = std::string_view::npos;
constexpr const char* kNotAValue = "the value is not an integer, a float or a text";

std::string OutsideTheIntRange()
{
    return "the integer is outside the range " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX);
}

// Finds the extent of each member of the top-level object without interpreting it, so a bad value
// costs only itself; nlohmann's parser then reads each key and scalar value on its own.
class Scanner
{
public:
    // Holds a view, so the text must outlive the scanner. Run moves the result out, which makes a
    // scanner good for one run.
    explicit Scanner(std::string_view text) : m_text(text) {}

    ParsedSettings Run()
    {
        SkipSpace();
        if (m_text.substr(m_pos, 3) == "\xEF\xBB\xBF") // a byte order mark from a text editor
        {
            m_pos += 3;
            Problem({}, "it starts with a byte order mark");
            SkipSpace();
        }
        // Peek returns a zero character at the end, so an empty or blank text also lands here.
        if (Peek() != '{')
        {
            m_result.corrupt = true;
            Problem({}, "not a JSON object");
            return std::move(m_result);
        }
        ++m_pos;
        // On false the cause is already recorded, and a second report about trailing text would
        // only mislead.
        if (ReadMembers())
        {
            SkipSpace();
            if (m_pos < m_text.size())
                Problem({}, "text after the end of the object at byte " + std::to_string(m_pos));
        }
        return std::move(m_result);
    }

private:
    char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }

    void Problem(std::string key, std::string reason)
    {
        m_result.problems.push_back({std::move(key), std::move(reason)});
    }

    void EndsEarly() { Problem({}, "the file ends early, at byte " + std::to_string(m_text.size())); }

    // Whitespace and comments; a comment is not kept by a rewrite, so it counts as a problem.
    void SkipSpace()
    {
        for (;;)
        {
            while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' ||
                                             m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
                ++m_pos;
            // A line comment stops at its newline, which the next pass skips as whitespace. An
            // unclosed block comment runs to the end of the text, and the caller then finds
            // nothing left to read.
            if (m_text.substr(m_pos, 2) == "//")
                m_pos = std::min(m_text.find('\n', m_pos), m_text.size());
            else if (m_text.substr(m_pos, 2) == "/*")
                m_pos =
                    m_text.find("*/", m_pos + 2) == kEnd ? m_text.size() : m_text.find("*/", m_pos + 2) + 2;
            else
                return;
            // Reported once per text, however many comments follow.
            if (!m_commentSeen)
                Problem({}, "comments are not kept");
            m_commentSeen = true;
        }
    }

    // Returns false when the object did not end with its closing brace.
    bool ReadMembers()
    {
        SkipSpace();
        // Only an empty object may close here. After a comma a key must follow, so {"a":1,} keeps
        // a but reports the missing key and stops.
        if (Peek() == '}')
        {
            ++m_pos;
            return true;
        }
        for (;;)
        {
            if (!ReadMember())
                return false;
            SkipSpace();
            if (Peek() == '}')
            {
                ++m_pos;
                return true;
            }
            if (Peek() != ',')
            {
                if (m_pos >= m_text.size())
                    EndsEarly();
                else
                    Problem({}, "expected a comma or the end of the object at byte " + std::to_string(m_pos));
                return false;
            }
            ++m_pos;
            SkipSpace();
        }
    }

    bool ReadMember()
    {
        const std::size_t keyStart = m_pos;
        if (Peek() != '"')
        {
            if (m_pos >= m_text.size())
                EndsEarly();
            else
                Problem({}, "expected a key in double quotes at byte " + std::to_string(m_pos));
            return false;
        }
        const std::size_t keyEnd = StringEnd(m_pos);
        if (keyEnd == kEnd)
        {
            EndsEarly();
            return false;
        }
        m_pos = keyEnd;
        SkipSpace();
        if (Peek() != ':')
        {
            if (m_pos >= m_text.size())
                EndsEarly();
            else
                Problem({}, "expected a colon at byte " + std::to_string(m_pos));
            return false;
        }
        ++m_pos;
        SkipSpace();
        const std::size_t valueStart = m_pos;
        const std::size_t valueEnd = ValueEnd(m_pos);
        if (valueEnd == kEnd)
        {
            EndsEarly();
            return false;
        }
        // The cursor passes the value before the key is judged, so a bad key can return true and
        // the next member is still read.
        m_pos = valueEnd;

        // The last argument turns exceptions off; a failed parse gives a discarded value instead.
        // Parsing also decodes escapes, so two spellings of one key count as duplicates.
        const Json key = Json::parse(m_text.substr(keyStart, keyEnd - keyStart), nullptr, false);
        if (key.is_discarded() || !key.is_string())
        {
            Problem({}, "the key at byte " + std::to_string(keyStart) + " is not valid UTF-8 text");
            return true;
        }
        Keep(key.get<std::string>(), m_text.substr(valueStart, valueEnd - valueStart));
        return true;
    }

    void Keep(std::string key, std::string_view valueText)
    {
        std::string reason;
        std::optional<SettingsValue> value = ReadValue(valueText, reason);
        if (!value)
        {
            // The last occurrence decides even when it is unusable: {"a":1,"a":[2]} leaves no
            // value for a.
            m_result.values.erase(key);
            Problem(std::move(key), std::move(reason));
            return;
        }
        const auto [it, added] = m_result.values.insert_or_assign(key, std::move(*value));
        if (!added)
            Problem(it->first, "the key appears more than once; the last value is kept");
    }

    static std::optional<SettingsValue> ReadValue(std::string_view text, std::string& reason)
    {
        // Nested values are refused by their first character, before the parser would build them.
        // An empty text comes from a member such as "a":, with nothing after the colon.
        if (text.empty() || text[0] == '{' || text[0] == '[')
        {
            reason = kNotAValue;
            return std::nullopt;
        }
        const Json json = Json::parse(text, nullptr, false);
        if (json.is_discarded())
        {
            reason = text[0] == '"' ? "the text is not valid UTF-8 or has a bad escape" : kNotAValue;
            return std::nullopt;
        }
        if (json.is_string())
            return json.get<std::string>();
        if (json.is_number_integer())
        {
            // Unsigned first: the largest JSON integers do not fit a signed 64-bit read.
            const bool fits =
                json.is_number_unsigned()
                    ? json.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                    : json.get<std::int64_t>() >= INT_MIN && json.get<std::int64_t>() <= INT_MAX;
            if (fits)
                return static_cast<int>(json.get<std::int64_t>());
            reason = OutsideTheIntRange();
            return std::nullopt;
        }
        // An integer too large for 64 bits reaches us as a float; it is still an integer.
        if (json.is_number_float() && text.find_first_of(".eE") == kEnd)
        {
            reason = OutsideTheIntRange();
            return std::nullopt;
        }
        if (json.is_number_float())
        {
            const double d = json.get<double>();
            // Checked as a double before narrowing, because converting a value beyond the float
            // range is undefined. 1e39 fits a double but is refused here.
            if (std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX))
                return static_cast<float>(d);
            reason = "the number is outside the range of a float";
            return std::nullopt;
        }
        // Reached by true, false and null, which parse but have no settings type.
        reason = kNotAValue;
        return std::nullopt;
    }

    // One past the closing quote of the string starting at `start`, or kEnd when it never closes.
    std::size_t StringEnd(std::size_t start) const
    {
        for (std::size_t i = start + 1; i < m_text.size(); ++i)
        {
            // Skips the escaped character, so \" does not end the string. A backslash as the last
            // byte moves past the end and counts as unclosed.
            if (m_text[i] == '\\')
                ++i;
            else if (m_text[i] == '"')
                return i + 1;
        }
        return kEnd;
    }

    // One past the value starting at `start`: a string, a nested object or array (depth counted,
    // never recursed), or a bare word; kEnd when the text ends inside it.
    std::size_t ValueEnd(std::size_t start) const
    {
        const char first = start < m_text.size() ? m_text[start] : '\0';
        if (first == '"')
            return StringEnd(start);
        if (first == '{' || first == '[')
        {
            std::size_t depth = 0;
            for (std::size_t i = start; i < m_text.size(); ++i)
            {
                const char c = m_text[i];
                if (c == '"')
                {
                    const std::size_t end = StringEnd(i);
                    if (end == kEnd)
                        return kEnd;
                    // The loop's own increment then lands just past the quote, so brackets inside
                    // strings are not counted.
                    i = end - 1;
                }
                else if (c == '{' || c == '[')
                    ++depth;
                else if ((c == '}' || c == ']') && --depth == 0)
                    return i + 1;
            }
            return kEnd;
        }
        std::size_t i = start;
        while (i < m_text.size() && std::string_view(",}] \t\r\n/").find(m_text[i]) == kEnd)
            ++i;
        // No characters at the end of the text means a missing value. A word that runs to the end
        // is still returned, so {"a":12 keeps 12 and the missing brace is reported afterwards.
        return i == start && i >= m_text.size() ? kEnd : i;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    bool m_commentSeen = false;
    ParsedSettings m_result;
};
} // namespace

ParsedSettings ParseSettingsText(std::string_view text)
{
    return Scanner(text).Run();
}

std::string FormatSettingsText(const SettingsValues& values)
{
    // Starting from an explicit object makes an empty set print as {} rather than null.
    Json document = Json::object();
    for (const auto& entry : values)
        std::visit([&document, &entry](const auto& v) { document[entry.first] = v; }, entry.second);
    return document.dump(2) + "\n";
}

} // namespace engine
