#pragma once

#include <filesystem>

namespace engine
{

/// Folders of the user's account the game may write into.
class UserFolders
{
public:
    UserFolders() = delete;

    /// The user's documents folder: XDG_DOCUMENTS_DIR when it is set to an absolute path, else
    /// "Documents" in the home folder ($HOME), else the temporary folder. The folder may not exist.
    static std::filesystem::path Documents();
};

} // namespace engine
