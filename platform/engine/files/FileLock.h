#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace engine
{

/// An exclusive lock on one file, shared by every thread and process that honours it: held on the
/// lock file ".<name>.lock" beside the file (created on first use and left in place, since removing
/// a lock file would let two writers hold "the" lock at once). The lock is released when the object
/// goes, and by the system when the process dies, so a killed writer never blocks the next one.
class FileLock
{
public:
    /// Takes the lock of `file`, waiting at most `wait`. Check Held(); on failure Error() says why
    /// ("held by another process" after the wait, or the system's reason).
    FileLock(const std::filesystem::path& file, std::chrono::milliseconds wait);
    ~FileLock();

    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return m_fd >= 0; }
    /// True when the lock was not taken only because another holder kept it for the whole wait.
    bool Busy() const { return m_busy; }
    const std::string& Error() const { return m_error; }

    /// The lock file that guards `file`.
    static std::filesystem::path LockFileOf(const std::filesystem::path& file);

private:
    int m_fd = -1;
    bool m_busy = false;
    std::string m_error;
};

} // namespace engine
