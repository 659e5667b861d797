#pragma once

#include "platform/engine/SettingsText.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine
{

/// Integer, float and text values by key, kept in one JSON file in the user's data folder.
///
/// Every change is written to disk at once and atomically (WriteFileAtomically), so a crash leaves
/// the old file or the new one, never a torn one. Each write holds the file's lock, re-reads the file
/// under it and changes only the keys this instance set or deleted since its last write, so several
/// processes sharing a data folder lose none of each other's updates. Reading keeps every value it
/// can and warns about the rest; a file that is damaged or cannot be read is kept aside (see
/// SetFileAside) before the first write replaces it. A value reads back with the type it was stored
/// with; an integer also reads as a float (the conversion is exact for the values the game keeps),
/// but a float never reads as an integer and neither reads as text: a read of the wrong type
/// returns the default, like a missing key. Any text is a key; keys are only ever data inside the
/// file. Used from the main thread, one instance per file and process.
class StoredSettings
{
public:
    using Value = SettingsValue;

    /// Name of the settings file inside the data folder.
    static constexpr std::string_view FileName = "settings.json";
    /// Largest settings file read or written, bytes; a larger file counts as unreadable.
    static constexpr std::size_t MaxFileBytes = std::size_t{1} << 20;
    /// How many copies of damaged or unreadable files are kept ("settings.json.corrupt-<time>").
    static constexpr int KeptCorruptCopies = 5;
    /// How long a write waits for another process to release the file's lock.
    static constexpr std::chrono::milliseconds DefaultLockWait{2000};

    /// Reads the settings kept in `file`, after removing temporary files that interrupted writes
    /// left beside it. A missing file is empty settings; an unreadable or corrupt one is empty
    /// settings with a warning; a damaged one keeps every value that reads cleanly.
    explicit StoredSettings(std::filesystem::path file, std::chrono::milliseconds lockWait = DefaultLockWait);
    /// Writes changes that a failed or locked-out write left pending, once more.
    ~StoredSettings();

    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    /// The user's data folder: $RIDGEHAUL_DATA_DIR, else $XDG_DATA_HOME/ridgehaul, else
    /// $HOME/.local/share/ridgehaul. Empty or (for XDG) relative variables count as unset.
    static std::filesystem::path DefaultFolder();
    /// DefaultFolder() / FileName.
    static std::filesystem::path DefaultFile();

    /// The integer under `key`, or `defaultValue` when there is none. A float with a whole value
    /// there is still not an integer, but it is reported once per key.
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

    /// The value under `key` as it is stored, or nothing; never warns.
    std::optional<Value> Find(std::string_view key) const;
    /// True when `key` holds a value of any type.
    bool HasKey(std::string_view key) const;
    /// Removes `key`; nothing is written when it was not there.
    void DeleteKey(std::string_view key);
    /// Removes every key, also those other processes stored, and writes the now empty file.
    void DeleteAll();

    /// Writes this instance's pending changes into the file. Writes already do this; it retries
    /// after a failed one. Returns false (and logs why) when the file could not be written.
    bool Save();

    /// The file these settings live in.
    const std::filesystem::path& File() const { return m_file; }

private:
    void Load();
    void ReportProblems(const ParsedSettings& parsed) const;
    void Store(std::string_view key, std::optional<Value> value);
    /// Under the lock: the file's values with this instance's pending changes applied; `keepAside`
    /// tells whether the file holds anything the rewrite would lose.
    SettingsValues MergedWithTheFile(bool& keepAside) const;
    /// Keeps the present file under a "corrupt" name; false (logged) when that fails.
    bool KeepTheFileAside() const;

    std::filesystem::path m_file;
    std::chrono::milliseconds m_lockWait;
    SettingsValues m_values;
    /// Keys set (a value) or deleted (nothing) since the last successful write.
    std::map<std::string, std::optional<Value>, std::less<>> m_pending;
    /// DeleteAll was called since the last successful write.
    bool m_pendingClear = false;
    mutable std::set<std::string, std::less<>> m_reportedFloatKeys;
};

} // namespace engine
