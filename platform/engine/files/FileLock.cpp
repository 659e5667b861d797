/*
 * Holds an exclusive advisory lock on a hidden file beside the target, for as long as the object
 * lives. The constructor does all the work: m_fd is set only on success, otherwise m_error says
 * why, and m_busy marks a timeout.
 */
#include "platform/engine/files/FileLock.h"

#include "platform/engine/files/FileFaults.h"
#include "platform/engine/files/SafeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace engine
{

std::filesystem::path FileLock::LockFileOf(const std::filesystem::path& file)
{
    return HiddenFileBeside(file, ".lock");
}

FileLock::FileLock(const std::filesystem::path& file, std::chrono::milliseconds wait)
{
    if (const int injected = TakeFileFault(FileStep::Lock))
    {
        m_error = std::generic_category().message(injected);
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(file.has_parent_path() ? file.parent_path() : ".", ec);
    if (ec)
    {
        m_error = "creating the folder: " + ec.message();
        return;
    }
    // O_NOFOLLOW refuses a symbolic link in the lock file's place; O_CLOEXEC keeps a program
    // started meanwhile from inheriting the descriptor and with it the lock.
    const int fd =
        ::open(LockFileOf(file).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        m_error = "opening the lock file: " + std::generic_category().message(errno);
        return;
    }
    // Polled rather than blocking, so the wait is bounded; holders keep it for one write only.
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::microseconds(200);
    for (;;)
    {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        {
            m_fd = fd;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
        {
            m_error = "locking: " + std::generic_category().message(errno);
            break;
        }
        // Checked after an attempt, so a wait of zero still tries once.
        if (std::chrono::steady_clock::now() >= giveUp)
        {
            m_error = "held by another process";
            m_busy = true;
            break;
        }
        std::this_thread::sleep_for(pause);
        // Pauses double from 200 microseconds up to 12800, then stay at 20000.
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
    ::close(fd);
}

FileLock::~FileLock()
{
    // Closing releases the lock. The file itself stays, so later holders lock the same one.
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace engine
