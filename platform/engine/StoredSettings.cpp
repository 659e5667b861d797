/*
 * Keeps a map of typed settings in memory and carries each change into one JSON file that several
 * processes may share. Construction loads the file; getters then answer from memory alone, so
 * another process's changes show up only after this instance's next successful save. Setters and
 * deletions pass through one gate that validates the change, applies it in memory, records it as
 * pending and saves. A save locks the file, merges the pending changes into what is on disk, keeps
 * a damaged file aside and writes the result. Pending changes are dropped only after that write
 * succeeds, so a failed one is retried by the next save or by the destructor.
 */
#include "platform/engine/StoredSettings.h"

#include "platform/engine/Log.h"
#include "platform/engine/Quoted.h"
#include "platform/engine/files/FileLock.h"
#include "platform/engine/files/SafeFile.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace engine
{
namespace
{
namespace fs = std::filesystem;

// The writer refuses what it cannot encode (invalid UTF-8); asking it directly keeps the check and
// the writer in agreement.
bool IsEncodable(std::string_view text)
{
    // With its default settings dump() throws on invalid UTF-8, so the serialised text itself is
    // not needed, only whether producing it succeeds.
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

// An empty variable counts as unset, so callers never build a path from an empty text. The result
// is a copy, independent of later changes to the environment.
std::optional<std::string> Environment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

// HOME wins over the user database, which serves processes started without that variable.
std::optional<std::string> HomeFolder()
{
    if (auto home = Environment("HOME"))
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 with a null `found` means the user has no entry, so both are checked. `pw_dir`
    // points into `buffer`, hence the copy on return. An entry too large for the buffer yields an
    // error code and ends as no home folder.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0')
        return std::string(found->pw_dir);
    return std::nullopt;
}

} // namespace

StoredSettings::StoredSettings(std::filesystem::path file, std::chrono::milliseconds lockWait)
    : m_file(std::move(file)), m_lockWait(lockWait)
{
    if (const int removed = RemoveStaleTemporaries(m_file))
        Log::Info("Removed " + std::to_string(removed) + " temporary file(s) of interrupted writes beside " +
                  Quoted(m_file));
    Load();
}

// The clear flag is tested separately because DeleteAll leaves `m_pending` empty. This is the last
// attempt: if it fails too, Save logs it and the changes end with the object.
StoredSettings::~StoredSettings()
{
    if (!m_pending.empty() || m_pendingClear)
        Save();
}

// The first variable names the folder itself, so nothing is appended and a relative path is
// accepted. The others name a parent: XDG_DATA_HOME=/data gives /data/ridgehaul.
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

std::optional<StoredSettings::Value> StoredSettings::Find(std::string_view key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

// A stored 5.0 returns the default and warns on the first read only; 5.5 returns the default
// silently. The insert into `m_reportedFloatKeys` stands last in the condition, so a key is marked
// as reported only when its warning is really logged.
int StoredSettings::GetInt(std::string_view key, int defaultValue) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return defaultValue;
    if (const int* value = std::get_if<int>(&it->second))
        return *value;
    // A whole float is what a hand-edited "5.0" becomes; silently reading the default there would
    // look like lost progress.
    if (const float* value = std::get_if<float>(&it->second);
        value != nullptr && std::trunc(*value) == *value && m_reportedFloatKeys.insert(it->first).second)
        Log::Warning("Stored setting " + Quoted(key) + " holds the float " + nlohmann::json(*value).dump() +
                     ", not an integer; using " + std::to_string(defaultValue));
    return defaultValue;
}

void StoredSettings::SetInt(std::string_view key, int value)
{
    Store(key, value);
}

// Integers beyond 2^24 may be rounded by the conversion: 16777217 reads as 16777216.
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
    if (m_values.find(key) == m_values.end())
        return;
    Store(key, std::nullopt);
}

// Earlier pending changes are dropped, since the clear overrides them. Changes made after a clear
// that could not be written are recorded again and survive it, because the merge clears first and
// applies them second.
void StoredSettings::DeleteAll()
{
    m_values.clear();
    m_pending.clear();
    m_pendingClear = true;
    Save();
}

// An empty `value` means deletion. Each refusal returns before `m_values` or `m_pending` is
// touched, so a rejected change leaves no trace.
void StoredSettings::Store(std::string_view key, std::optional<Value> value)
{
    // Refused before anything changes: a value the file cannot hold would make every later write
    // fail too.
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    if (!IsEncodable(key) || (text != nullptr && !IsEncodable(*text)))
    {
        Log::Warning("Stored setting not written: the key or text is not valid UTF-8");
        return;
    }
    const float* number = value ? std::get_if<float>(&*value) : nullptr;
    if (number != nullptr && !std::isfinite(*number))
    {
        Log::Warning("Stored setting " + Quoted(key) + " not written: the value is not a finite number");
        return;
    }
    // The change is tried on a copy because the limit applies to the whole formatted file, not to
    // the single value.
    SettingsValues changed = m_values;
    if (value)
        changed.insert_or_assign(std::string(key), *value);
    else
        changed.erase(std::string(key));
    if (FormatSettingsText(changed).size() > MaxFileBytes)
    {
        Log::Warning("Stored setting " + Quoted(key) +
                     " not written: the settings file would be larger than " + std::to_string(MaxFileBytes) +
                     " bytes");
        return;
    }
    // Memory and pending list are updated before the write, so getters see the new value even when
    // Save fails. A second change to the same key replaces the first in `m_pending`.
    m_values = std::move(changed);
    m_pending.insert_or_assign(std::string(key), std::move(value));
    Save();
}

// The lock is held until return, covering the read, the merge and the write; releasing it in
// between would let another process's update be overwritten.
bool StoredSettings::Save()
{
    const FileLock lock(m_file, m_lockWait);
    // Either way the changes stay pending and go out with the next write, or when the settings close.
    if (lock.Busy())
    {
        Log::Warning(
            "Stored settings file " + Quoted(m_file) +
            " not written yet: another process holds its lock; the change is written with the next one");
        return false;
    }
    if (!lock.Held())
    {
        Log::Error("Stored settings file " + Quoted(m_file) + " could not be written (" + lock.Error() + ")");
        return false;
    }

    bool keepAside = false;
    SettingsValues merged = MergedWithTheFile(keepAside);
    const std::string bytes = FormatSettingsText(merged);
    // Store measured only the values known in memory; keys other processes added meanwhile can
    // still push the merged text over the limit. Checking before the file is set aside leaves it
    // in place on refusal.
    if (bytes.size() > MaxFileBytes)
    {
        Log::Error("Stored settings file " + Quoted(m_file) + " not written: it would be larger than " +
                   std::to_string(MaxFileBytes) + " bytes");
        return false;
    }
    if (keepAside && !KeepTheFileAside())
        return false;
    const std::string error = WriteFileAtomically(m_file, bytes);
    if (!error.empty())
    {
        // The values stay in memory for this session and go out with the next successful write.
        Log::Error("Stored settings file " + Quoted(m_file) + " could not be written (" + error + ")");
        return false;
    }
    // Adopting the merged values makes other processes' changes visible here.
    m_values = std::move(merged);
    m_pending.clear();
    m_pendingClear = false;
    return true;
}

// With a=1, b=2 on disk and pending a=5 and b deleted, the result is a=5 alone. A missing file
// merges as empty and needs no keeping aside. A pending clear discards the values read but not
// `keepAside`, so a damaged file is still preserved.
SettingsValues StoredSettings::MergedWithTheFile(bool& keepAside) const
{
    // Under the lock the file is what other processes last wrote: start from it and apply only this
    // instance's own changes.
    const FileRead disk = ReadFileCapped(m_file, MaxFileBytes);
    SettingsValues merged;
    keepAside = disk.status == FileRead::Status::Unreadable;
    if (disk.status == FileRead::Status::Ok)
    {
        ParsedSettings parsed = ParseSettingsText(disk.bytes);
        keepAside = parsed.Damaged();
        merged = std::move(parsed.values);
    }
    if (m_pendingClear)
        merged.clear();
    for (const auto& [key, value] : m_pending)
        if (value)
            merged.insert_or_assign(key, *value);
        else
            merged.erase(key);
    return merged;
}

bool StoredSettings::KeepTheFileAside() const
{
    // What this process cannot read or rewrite faithfully is never overwritten: its bytes are kept
    // under another name first.
    std::string error;
    const std::optional<fs::path> aside = SetFileAside(m_file, "corrupt", KeptCorruptCopies, error);
    if (!aside)
    {
        Log::Error("Stored settings file " + Quoted(m_file) +
                   " not written: it is damaged or unreadable and could not be kept aside (" + error + ")");
        return false;
    }
    Log::Warning("Stored settings file " + Quoted(m_file) +
                 " was damaged or unreadable; its old content is kept in " + Quoted(*aside));
    return true;
}

// No lock is taken: writers replace the file atomically, so a read meets either the old content or
// the new. The damage found here is only reported; Save reads the file again and judges it afresh.
void StoredSettings::Load()
{
    // Loading only reads: a damaged file stays on disk as it is until a write keeps it aside.
    const FileRead read = ReadFileCapped(m_file, MaxFileBytes);
    if (read.status == FileRead::Status::Missing)
        return;
    if (read.status == FileRead::Status::Unreadable)
    {
        Log::Warning("Stored settings file " + Quoted(m_file) + " cannot be read (" + read.error +
                     "); using empty settings, and it is kept aside before the next write");
        return;
    }
    ParsedSettings parsed = ParseSettingsText(read.bytes);
    ReportProblems(parsed);
    m_values = std::move(parsed.values);
}

// A corrupt file gets a single warning built from the last problem, so `problems` must not be
// empty when `corrupt` is set. Otherwise each problem is logged, by key where it has one.
void StoredSettings::ReportProblems(const ParsedSettings& parsed) const
{
    if (parsed.corrupt)
    {
        Log::Warning("Stored settings file " + Quoted(m_file) + " is corrupt (" +
                     parsed.problems.back().reason +
                     "); using empty settings, and it is kept aside before the next write");
        return;
    }
    for (const SettingsProblem& problem : parsed.problems)
    {
        if (!problem.key.empty())
            Log::Warning("Stored setting " + Quoted(problem.key) + " in " + Quoted(m_file) +
                         " is skipped: " + problem.reason);
        else
            Log::Warning("Stored settings file " + Quoted(m_file) + " is damaged (" + problem.reason +
                         "); the rest is kept, and the file is kept aside before the next write");
    }
}

} // namespace engine
