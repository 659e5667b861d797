/*
 * Builds a quoted, escaped copy of a text in one pass, byte by byte.
 */
#include "platform/engine/Quoted.h"

namespace engine
{

std::string Quoted(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about "\"" + s + "\"".
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    for (const char c : text)
    {
        // Plain char may be signed: a UTF-8 byte would then be negative, pass the < 0x20 test
        // below and be escaped by mistake.
        const auto byte = static_cast<unsigned char>(c);
        switch (c)
        {
        case '"':
            quoted.append("\\\"");
            break;
        case '\\':
            quoted.append("\\\\");
            break;
        case '\n':
            quoted.append("\\n");
            break;
        case '\r':
            quoted.append("\\r");
            break;
        case '\t':
            quoted.append("\\t");
            break;
        default:
            // Two hex digits, high half first: byte 0x1B becomes \x1B.
            if (byte < 0x20 || byte == 0x7F)
            {
                quoted.append("\\x");
                quoted.push_back(kHex[byte >> 4]);
                quoted.push_back(kHex[byte & 0xF]);
            }
            else
            {
                quoted.push_back(c);
            }
        }
    }
    quoted.push_back('"');
    return quoted;
}

std::string Quoted(const std::filesystem::path& path)
{
    // The explicit view selects the escaping overload above, which works on the path's native
    // bytes.
    return Quoted(std::string_view(path.native()));
}

} // namespace engine
