#pragma once

#include "photomode/PhotoModeProfile.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace Veldra
{

/// Keeps a photo mode profile in a JSON file in the player's data folder, so the last values
/// survive a restart. Writes are atomic (a crash leaves the old or the new file). A damaged file
/// reads as the defaults, or keeps every value that reads cleanly, with a warning; its bytes are
/// kept aside before anything overwrites them.
class PhotoModeProfileFile
{
public:
    PhotoModeProfileFile() = delete;

    static constexpr std::string_view FileName = "photomode_profile.json";
    /// A larger file is not read: the profile itself is a few kilobytes.
    static constexpr std::size_t MaxFileBytes = std::size_t{256} * 1024;
    static constexpr int KeptCorruptCopies = 5;

    /// The profile file in the player's data folder.
    static std::filesystem::path DefaultFile();
    /// The profile in `file`; the defaults (never saved) when it is missing or unreadable.
    static PhotoModeProfile Read(const std::filesystem::path& file);
    /// Replaces `file` with `profile`. False, with the error logged, when the write failed; the
    /// old file then stays as it was.
    static bool Write(const PhotoModeProfile& profile, const std::filesystem::path& file);
};

} // namespace Veldra
