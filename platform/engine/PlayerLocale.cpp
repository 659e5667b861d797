#include "platform/engine/PlayerLocale.h"

#include <stdexcept>

namespace engine
{
namespace
{
std::locale& Current()
{
    static std::locale locale = std::locale::classic();
    return locale;
}
} // namespace

const std::locale& PlayerLocale::Get()
{
    return Current();
}

void PlayerLocale::Set(const std::locale& locale)
{
    Current() = locale;
}

std::string PlayerLocale::SetFromEnvironment()
{
    try
    {
        // Only the numeric category: the rest of the player's locale has no say over what we show.
        Current() = std::locale(std::locale::classic(), std::locale(""), std::locale::numeric);
        return {};
    }
    catch (const std::runtime_error& error)
    {
        Current() = std::locale::classic();
        return error.what();
    }
}

} // namespace engine
