/*
 * Resolves the folder from the environment on each call, caching nothing.
 */
#include "platform/engine/UserFolders.h"

#include <cstdlib>

namespace engine
{

std::filesystem::path UserFolders::Documents()
{
    if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg && std::filesystem::path(xdg).is_absolute())
        return xdg;
    if (const char* home = std::getenv("HOME"); home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / "Documents";
    // The non-throwing overload yields an empty path on failure, so a caller can receive one.
    std::error_code ignored;
    return std::filesystem::temp_directory_path(ignored);
}

} // namespace engine
