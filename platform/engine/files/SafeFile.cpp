#include "platform/engine/files/SafeFile.h"

#include "platform/engine/files/FileFaults.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine
{
namespace
{
namespace fs = std::filesystem;
using FileStatus = struct stat;

std::string ErrnoText(int error)
{
    return std::generic_category().message(error);
}

// Runs a system call unless a test injected a fault for its step; on failure errno is set.
template <typename Call> auto Checked(FileStep step, Call call) -> decltype(call())
{
    if (const int injected = TakeFileFault(step))
    {
        errno = injected;
        return -1;
    }
    return call();
}

fs::path FolderOf(const fs::path& file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

std::string TemporaryPrefix(const fs::path& file)
{
    return HiddenFileBeside(file, ".").filename().string();
}

// mkostemp's six random characters after the prefix, and nothing else.
bool IsTemporaryName(const std::string& name, const std::string& prefix)
{
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A UTC stamp that sorts as text in time order, e.g. "20261224T213000Z".
std::string UtcStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string TooLarge(std::size_t maxBytes)
{
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

// Reads to the end into `bytes`, failing once more than `maxBytes` arrive: the file may have grown
// since its size was asked, and one byte beyond the cap is enough to know. Empty text on success.
std::string ReadCapped(int fd, std::size_t expected, std::size_t maxBytes, std::string& bytes)
{
    bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(expected + 1, 4096)));
    std::size_t size = 0;
    for (;;)
    {
        if (size == bytes.size())
            bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
        const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ErrnoText(errno);
        if ((size += static_cast<std::size_t>(n)) > maxBytes)
            return TooLarge(maxBytes);
    }
    bytes.resize(size);
    return {};
}

bool WriteAll(int fd, std::string_view bytes)
{
    for (std::size_t done = 0; done < bytes.size();)
    {
        const ssize_t n =
            Checked(FileStep::Write, [&] { return ::write(fd, bytes.data() + done, bytes.size() - done); });
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Creates and locks a fresh temporary file. The lock tells RemoveStaleTemporaries that the file is
// in use; if a cleaner removed the file between its creation and the lock, it is created again.
int CreateLockedTemporary(const fs::path& file, std::string& path)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        path = HiddenFileBeside(file, ".XXXXXX").string();
        const int fd = Checked(FileStep::CreateTemporary, [&] { return ::mkostemp(path.data(), O_CLOEXEC); });
        if (fd < 0)
            return -1;
        FileStatus status{};
        const bool locked = ::flock(fd, LOCK_EX) == 0;
        if (locked && ::fstat(fd, &status) == 0 && status.st_nlink > 0)
            return fd;
        if (!locked)
            ::unlink(path.c_str()); // still ours: nobody else could have locked it
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

int FlushFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int flushed = Checked(FileStep::FlushFolder, [&] { return ::fsync(fd); });
    const int error = flushed == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// A copy is named "<prefix><stamp>" or "<prefix><stamp>-<n>" for the n-th copy within one second.
struct AsideName
{
    std::string stamp;
    int number = 1;
    fs::path path;
};

std::vector<AsideName> AsideCopies(const fs::path& file, const std::string& prefix)
{
    std::vector<AsideName> copies;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(FolderOf(file), ec))
    {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        AsideName copy{name.substr(prefix.size()), 1, entry.path()};
        if (const std::size_t dash = copy.stamp.find('-'); dash != std::string::npos)
        {
            copy.number = std::atoi(copy.stamp.c_str() + dash + 1);
            copy.stamp.resize(dash);
        }
        copies.push_back(std::move(copy));
    }
    // Oldest first: the stamps sort as text in time order, then the numbers within one second.
    std::sort(copies.begin(), copies.end(),
              [](const AsideName& a, const AsideName& b)
              { return a.stamp != b.stamp ? a.stamp < b.stamp : a.number < b.number; });
    return copies;
}

void PruneAsideCopies(const fs::path& file, const std::string& prefix, int keep)
{
    const std::vector<AsideName> copies = AsideCopies(file, prefix);
    const std::size_t excess = copies.size() > static_cast<std::size_t>(keep) ? copies.size() - keep : 0;
    std::error_code ec;
    for (std::size_t i = 0; i < excess; ++i)
        fs::remove_all(copies[i].path, ec);
}
} // namespace

fs::path HiddenFileBeside(const fs::path& file, std::string_view suffix)
{
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about "." + name + suffix.
    std::string name(".");
    name.append(file.filename().string()).append(suffix);
    return FolderOf(file) / name;
}

FileRead ReadFileCapped(const fs::path& file, std::size_t maxBytes)
{
    FileRead result;
    const int fd = Checked(FileStep::OpenForReading, [&]
                           { return ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); });
    if (fd < 0)
    {
        result.status = errno == ENOENT ? FileRead::Status::Missing : FileRead::Status::Unreadable;
        result.error = ErrnoText(errno);
        return result;
    }
    FileStatus status{};
    if (::fstat(fd, &status) != 0)
        result.error = ErrnoText(errno);
    else if (!S_ISREG(status.st_mode))
        result.error = "not a regular file";
    else if (static_cast<std::uintmax_t>(status.st_size) > maxBytes)
        result.error = TooLarge(maxBytes);
    else
        result.error = ReadCapped(fd, static_cast<std::size_t>(status.st_size), maxBytes, result.bytes);
    ::close(fd);
    result.status = result.error.empty() ? FileRead::Status::Ok : FileRead::Status::Unreadable;
    if (!result.error.empty())
        result.bytes.clear();
    return result;
}

std::string WriteFileAtomically(const fs::path& file, std::string_view bytes)
{
    const fs::path folder = FolderOf(file);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return "creating the folder: " + ec.message();

    std::string temporary;
    const int fd = CreateLockedTemporary(file, temporary);
    if (fd < 0)
        return "creating a temporary file: " + ErrnoText(errno);

    // The temporary file stays open, and so locked, until it has its final name.
    const char* failedStep = nullptr;
    if (!WriteAll(fd, bytes))
        failedStep = "writing";
    else if (Checked(FileStep::Flush, [&] { return ::fsync(fd); }) != 0)
        failedStep = "flushing";
    else if (Checked(FileStep::Rename, [&] { return ::rename(temporary.c_str(), file.c_str()); }) != 0)
        failedStep = "renaming";
    const int error = errno;
    if (failedStep != nullptr)
        ::unlink(temporary.c_str());
    ::close(fd);
    if (failedStep != nullptr)
        return std::string(failedStep) + ": " + ErrnoText(error);

    if (const int folderError = FlushFolder(folder))
        return "flushing the folder: " + ErrnoText(folderError);
    return {};
}

int RemoveStaleTemporaries(const fs::path& file)
{
    const std::string prefix = TemporaryPrefix(file);
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(FolderOf(file), ec))
    {
        if (!IsTemporaryName(entry.path().filename().string(), prefix))
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Locked by a live writer: not stale. Checking the inode under the lock makes sure the
        // name still means the file that was locked.
        FileStatus opened{};
        FileStatus named{};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
            ::lstat(entry.path().c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
            opened.st_dev == named.st_dev && S_ISREG(opened.st_mode) && ::unlink(entry.path().c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

std::optional<fs::path> SetFileAside(const fs::path& file, std::string_view label, int keep,
                                     std::string& error)
{
    const std::string prefix = file.filename().string() + "." + std::string(label) + "-";
    const std::string stamp = UtcStamp();
    int number = 1;
    for (const AsideName& copy : AsideCopies(file, prefix))
        if (copy.stamp == stamp)
            number = std::max(number, copy.number + 1);
    for (int attempts = 0; attempts < 100; ++attempts, ++number)
    {
        std::string name = prefix + stamp;
        if (number > 1)
            name.append("-").append(std::to_string(number));
        const fs::path aside = FolderOf(file) / name;
        // A hard link keeps the file in its place until the caller replaces it atomically; folders
        // and file systems without hard links are renamed instead.
        int result = Checked(FileStep::SetAside, [&] { return ::link(file.c_str(), aside.c_str()); });
        if (result != 0 && errno != EEXIST && errno != ENOENT)
            result = Checked(
                FileStep::SetAside, [&]
                { return ::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE); });
        if (result == 0)
        {
            PruneAsideCopies(file, prefix, keep);
            return aside;
        }
        if (errno != EEXIST)
        {
            error = ErrnoText(errno);
            return std::nullopt;
        }
    }
    error = "too many copies of this second";
    return std::nullopt;
}

} // namespace engine
