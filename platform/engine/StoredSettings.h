#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine
{

/// Integer, float and text values by key, kept in one JSON file in the user's data folder.
///
/// Every change is written to disk at once and atomically (temporary file, flush, rename, flush of
/// the folder), so a crash leaves the old file or the new one, never a torn one. A value reads back
/// with the type it was stored with; an integer also reads as a float (the conversion is exact for
/// the values the game keeps), but a float never reads as an integer and neither reads as text: a
/// read of the wrong type returns the default, like a missing key. Any text is a key; keys are only
/// ever data inside the file. Used from the main thread, one instance per file.
class StoredSettings
{
public:
    /// Name of the settings file inside the data folder.
    static constexpr std::string_view FileName = "settings.json";

    /// Reads the settings kept in `file`. A missing file is empty settings; an unreadable or corrupt
    /// one is empty settings with a warning, and stays as it is until the next write replaces it.
    explicit StoredSettings(std::filesystem::path file);

    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    /// The user's data folder: $RIDGEHAUL_DATA_DIR, else $XDG_DATA_HOME/ridgehaul, else
    /// $HOME/.local/share/ridgehaul. Empty or (for XDG) relative variables count as unset.
    static std::filesystem::path DefaultFolder();
    /// DefaultFolder() / FileName.
    static std::filesystem::path DefaultFile();

    /// The integer under `key`, or `defaultValue` when there is none.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores an integer under `key`, replacing any value of any type.
    void SetInt(std::string_view key, int value);

    /// The float under `key` (an integer reads as its float value), or `defaultValue`.
    float GetFloat(std::string_view key, float defaultValue = 0.0F) const;
    /// Stores a finite float under `key`; NaN and infinities are refused with a warning.
    void SetFloat(std::string_view key, float value);

    /// The text under `key`, or `defaultValue`.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// Stores a text under `key`. Key and text must be UTF-8; anything else is refused with a warning.
    void SetString(std::string_view key, std::string_view value);

    /// True when `key` holds a value of any type.
    bool HasKey(std::string_view key) const;
    /// Removes `key`; nothing is written when it was not there.
    void DeleteKey(std::string_view key);
    /// Removes every key and writes the now empty file.
    void DeleteAll();

    /// Writes all values to the file. Writes already do this; it retries after a failed write.
    /// Returns false (and logs an error) when the file could not be written.
    bool Save();

    /// The file these settings live in.
    const std::filesystem::path& File() const { return m_file; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void Store(std::string_view key, Value value);

    std::filesystem::path m_file;
    std::map<std::string, Value, std::less<>> m_values;
};

} // namespace engine
