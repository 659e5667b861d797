#pragma once

#include "ui/TooltipProfileData.h"

#include <vector>

namespace Veldra
{

/// The named tooltip texts, shared data: entries added at run time stay for the run.
class TooltipProfile
{
public:
    std::vector<TooltipProfileData> m_tooltips;
};

} // namespace Veldra
