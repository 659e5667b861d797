#include "platform/engine/StoredSettings.h"

#include "platform/engine/Log.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <pwd.h>
#include <sys/types.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine
{
namespace
{
namespace fs = std::filesystem;

std::string Quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

std::string ErrnoText(int error)
{
    return std::generic_category().message(error);
}

// The writer refuses what it cannot encode (invalid UTF-8); asking it directly keeps the check and
// the writer in agreement.
bool IsEncodable(std::string_view text)
{
    try
    {
        (void)nlohmann::json(std::string(text)).dump();
        return true;
    }
    catch (const nlohmann::json::exception&)
    {
        return false;
    }
}

std::optional<std::string> Environment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> HomeFolder()
{
    if (auto home = Environment("HOME"))
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0')
        return std::string(found->pw_dir);
    return std::nullopt;
}

// Reads the whole file. Returns nullopt when it does not exist, else the bytes or an error text.
struct ReadResult
{
    std::string bytes;
    std::string error;
};

std::optional<ReadResult> ReadWholeFile(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        if (errno == ENOENT)
            return std::nullopt;
        return ReadResult{{}, ErrnoText(errno)};
    }
    ReadResult result;
    char chunk[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            result.error = ErrnoText(errno);
            break;
        }
        result.bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return result;
}

// Replaces `file` with `bytes` so that a crash at any moment leaves the old or the new content:
// the bytes go to a fresh temporary file in the same folder, are flushed, renamed over the target,
// and the folder is flushed so the rename itself survives a power cut. Returns an empty text on
// success, else which step failed and why.
std::string WriteAtomically(const fs::path& file, std::string_view bytes)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return "creating the folder: " + ec.message();

    // A unique name per write: two processes saving at once must not write into one temporary file.
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return "creating a temporary file: " + ErrnoText(errno);

    auto fail = [&](const char* step, int error)
    {
        ::unlink(temporary.c_str());
        return std::string(step) + ": " + ErrnoText(error);
    };

    for (std::size_t done = 0; done < bytes.size();)
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return fail("writing", error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
    {
        const int error = errno;
        ::close(fd);
        return fail("flushing", error);
    }
    if (::close(fd) != 0)
        return fail("closing", errno);
    if (::rename(temporary.c_str(), file.c_str()) != 0)
        return fail("renaming", errno);

    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return "opening the folder: " + ErrnoText(errno);
    const int synced = ::fsync(folderFd);
    const int error = errno;
    ::close(folderFd);
    if (synced != 0)
        return "flushing the folder: " + ErrnoText(error);
    return {};
}

// Turns one JSON value into a stored value, or nullopt when it is none of the three kinds or does
// not fit the type it would be read as.
std::optional<std::variant<int, float, std::string>> ToValue(const nlohmann::json& json)
{
    if (json.is_string())
        return json.get<std::string>();
    if (json.is_number_unsigned())
    {
        const auto n = json.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(INT_MAX))
            return static_cast<int>(n);
        return std::nullopt;
    }
    if (json.is_number_integer())
    {
        const auto n = json.get<std::int64_t>();
        if (n >= INT_MIN && n <= INT_MAX)
            return static_cast<int>(n);
        return std::nullopt;
    }
    if (json.is_number_float())
    {
        const double d = json.get<double>();
        if (std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX))
            return static_cast<float>(d);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

StoredSettings::StoredSettings(std::filesystem::path file) : m_file(std::move(file))
{
    Load();
}

fs::path StoredSettings::DefaultFolder()
{
    if (auto folder = Environment("RIDGEHAUL_DATA_DIR"))
        return fs::path(*folder);
    // Relative values are invalid for this variable and must be ignored.
    if (auto xdg = Environment("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute())
        return fs::path(*xdg) / "ridgehaul";
    if (auto home = HomeFolder())
        return fs::path(*home) / ".local" / "share" / "ridgehaul";
    Log::Warning("No home folder found; stored settings are kept in the current folder");
    return fs::path("ridgehaul");
}

fs::path StoredSettings::DefaultFile()
{
    return DefaultFolder() / FileName;
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return defaultValue;
    if (const int* value = std::get_if<int>(&it->second))
        return *value;
    return defaultValue;
}

void StoredSettings::SetInt(std::string_view key, int value)
{
    Store(key, value);
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return defaultValue;
    if (const float* value = std::get_if<float>(&it->second))
        return *value;
    if (const int* value = std::get_if<int>(&it->second))
        return static_cast<float>(*value);
    return defaultValue;
}

void StoredSettings::SetFloat(std::string_view key, float value)
{
    Store(key, value);
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::string(defaultValue);
    if (const std::string* value = std::get_if<std::string>(&it->second))
        return *value;
    return std::string(defaultValue);
}

void StoredSettings::SetString(std::string_view key, std::string_view value)
{
    Store(key, std::string(value));
}

bool StoredSettings::HasKey(std::string_view key) const
{
    return m_values.find(key) != m_values.end();
}

void StoredSettings::DeleteKey(std::string_view key)
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return;
    m_values.erase(it);
    Save();
}

void StoredSettings::DeleteAll()
{
    m_values.clear();
    Save();
}

void StoredSettings::Store(std::string_view key, Value value)
{
    // Refused before anything changes: a value the file cannot hold would make every later write
    // fail too.
    const std::string* text = std::get_if<std::string>(&value);
    if (!IsEncodable(key) || (text != nullptr && !IsEncodable(*text)))
    {
        Log::Warning("Stored setting not written: the key or text is not valid UTF-8");
        return;
    }
    if (const float* number = std::get_if<float>(&value); number != nullptr && !std::isfinite(*number))
    {
        Log::Warning("Stored setting \"" + std::string(key) +
                     "\" not written: the value is not a finite number");
        return;
    }
    auto it = m_values.find(key);
    if (it == m_values.end())
        m_values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    Save();
}

bool StoredSettings::Save()
{
    std::string bytes;
    try
    {
        nlohmann::json document = nlohmann::json::object();
        for (const auto& entry : m_values)
            std::visit([&document, &entry](const auto& v) { document[entry.first] = v; }, entry.second);
        bytes = document.dump(2) + "\n";
    }
    catch (const std::exception& e)
    {
        Log::Error("Stored settings file " + Quoted(m_file) + " not written: " + e.what());
        return false;
    }
    const std::string error = WriteAtomically(m_file, bytes);
    if (!error.empty())
    {
        // The values stay in memory for this session and go out with the next successful write.
        Log::Error("Stored settings file " + Quoted(m_file) + " could not be written (" + error + ")");
        return false;
    }
    return true;
}

void StoredSettings::Load()
{
    // Loading only reads: a damaged file stays on disk as it is until a write replaces it.
    const std::optional<ReadResult> read = ReadWholeFile(m_file);
    if (!read)
        return;
    if (!read->error.empty())
    {
        Log::Warning("Stored settings file " + Quoted(m_file) + " cannot be read (" + read->error +
                     "); using empty settings");
        return;
    }

    auto corrupt = [this](const std::string& why)
    {
        Log::Warning("Stored settings file " + Quoted(m_file) + " is corrupt (" + why +
                     "); using empty settings");
    };
    nlohmann::json document;
    try
    {
        document = nlohmann::json::parse(read->bytes);
    }
    catch (const nlohmann::json::parse_error& e)
    {
        corrupt("not JSON at byte " + std::to_string(e.byte));
        return;
    }
    catch (const nlohmann::json::exception& e)
    {
        corrupt(e.what());
        return;
    }
    if (!document.is_object())
    {
        corrupt("not a JSON object");
        return;
    }
    decltype(m_values) values;
    for (const auto& [key, json] : document.items())
    {
        auto value = ToValue(json);
        if (!value)
        {
            corrupt("the value of \"" + key + "\" is not an integer, a float or a text");
            return;
        }
        values.emplace(key, std::move(*value));
    }
    m_values = std::move(values);
}

} // namespace engine
