#pragma once

namespace engine
{

/// The system calls of the safe file functions that a test can make fail, to show that each
/// failure keeps the old file and is reported.
enum class FileStep
{
    OpenForReading,  ///< opening a file to read it
    CreateTemporary, ///< creating the temporary file of a write
    Write,           ///< writing bytes into the temporary file
    Flush,           ///< flushing the temporary file to the disk
    Rename,          ///< renaming the temporary file over the target
    FlushFolder,     ///< flushing the folder after the rename
    SetAside,        ///< linking or renaming a file aside
    Lock,            ///< opening or locking a lock file
};

/// Test hook: the next `count` calls of `step` fail with `error` (an errno value, e.g. ENOSPC)
/// without reaching the system. Process-wide and thread-safe.
void InjectFileFault(FileStep step, int error, int count = 1);
/// Test hook: removes every injected fault.
void ClearFileFaults();
/// The errno an injected fault asks `step` to fail with, consuming one use; 0 when none is set.
int TakeFileFault(FileStep step);

} // namespace engine
