#include "environment/VeldraUtils.h"

namespace Veldra
{

std::shared_ptr<VeldraSettings> VeldraUtils::GetVeldraSettings()
{
    // The settings record is an authoring asset that is never shipped with the game.
    return nullptr;
}

} // namespace Veldra
