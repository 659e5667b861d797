#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine
{

/// `text` in double quotes for a log message, with quotes, backslashes and control characters
/// escaped (\", \\, \n, \t, \r, \xNN), so outside text can never split or forge a log line.
/// Other bytes, UTF-8 included, are kept as they are.
std::string Quoted(std::string_view text);
/// The path's text, quoted as above.
std::string Quoted(const std::filesystem::path& path);
/// Quoted(std::string_view), spelled out so that texts do not also convert to paths.
inline std::string Quoted(const std::string& text)
{
    return Quoted(std::string_view(text));
}
inline std::string Quoted(const char* text)
{
    return Quoted(std::string_view(text));
}

} // namespace engine
