#pragma once

#include "environment/VeldraSettings.h"

#include <memory>

namespace Veldra
{

/// The toolkit's static helper operations.
class VeldraUtils
{
public:
    VeldraUtils() = delete;

    /// The toolkit's settings record. Always empty in the game: the record lives with the
    /// authoring environment, so every caller must cope with none.
    static std::shared_ptr<VeldraSettings> GetVeldraSettings();
};

} // namespace Veldra
