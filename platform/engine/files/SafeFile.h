#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

/// What ReadFileCapped found.
struct FileRead
{
    enum class Status
    {
        Ok,         ///< `bytes` holds the whole file
        Missing,    ///< there is no file of that name
        Unreadable, ///< something is there but cannot be read; `error` says why
    };
    Status status = Status::Missing;
    std::string bytes;
    std::string error; ///< e.g. "not a regular file", "larger than 1048576 bytes", "Permission denied"
};

/// Reads `file` whole when it is a regular file of at most `maxBytes` bytes. It is opened without
/// blocking, so a FIFO in its place cannot hang the caller; FIFOs, devices, folders and larger
/// files are Unreadable, and nothing beyond `maxBytes` is ever read. Symbolic links are followed
/// (the file they lead to must pass the same checks). Safe on any thread.
FileRead ReadFileCapped(const std::filesystem::path& file, std::size_t maxBytes);

/// Replaces `file` with `bytes` so that a crash at any moment leaves the old or the new content,
/// never a mix: the bytes go to a temporary file beside it (".<name>.XXXXXX", locked while it is
/// written), which is flushed and renamed over `file`; then the folder is flushed so the rename
/// survives a power cut. Creates missing folders. On any failure the old file is untouched and the
/// temporary file removed. Returns an empty text on success, else the failed step and why
/// (e.g. "writing: No space left on device"). Safe on any thread; writers of one file from several
/// threads or processes should hold a FileLock so that the last rename is the one they meant.
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

/// The hidden file ".<name><suffix>" in the folder of `file` (its lock file, its temporary files).
std::filesystem::path HiddenFileBeside(const std::filesystem::path& file, std::string_view suffix);

/// Removes the temporary files that interrupted writes of `file` left beside it. A temporary file
/// whose writer is still running is locked and stays. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& file);

/// Keeps the present content of `file` under "<name>.<label>-<UTC time>" beside it (hard-linked
/// where possible, so `file` itself stays in place until it is replaced; renamed otherwise), then
/// removes the oldest such copies beyond `keep`. Works for anything in the file's place (a folder,
/// a FIFO, a link, a file the process may not read). Returns the new path, or nothing with `error`
/// set.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file, std::string_view label,
                                                  int keep, std::string& error);

} // namespace engine
