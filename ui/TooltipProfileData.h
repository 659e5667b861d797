#pragma once

#include <string>

namespace Veldra
{

/// One named tooltip: looked up by (a part of) its id.
struct TooltipProfileData
{
    std::string m_tooltipID;
    std::string m_header;
    std::string m_text;
};

} // namespace Veldra
