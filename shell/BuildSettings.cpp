/*
 * Holds the one const settings object, built from the header's default values on the first call.
 */
#include "shell/BuildSettings.h"

namespace Quillmar::UI
{

const BuildSettings& BuildSettings::Get()
{
    static const BuildSettings settings;
    return settings;
}

} // namespace Quillmar::UI
