/*
 * Resets a profile and extracts its switches; without values, Reset leaves even m_everBeenSaved
 * alone. Name and pipeline survive a reset.
 */
#include "photomode/PhotoModeProfile.h"

namespace Veldra
{

void PhotoModeProfile::Reset()
{
    if (!m_profile)
        return;
    m_profile->Reset();
    m_everBeenSaved = false;
}

PhotoModeProfileFlags PhotoModeProfile::Flags() const
{
    if (!m_profile)
        return {};
    return {m_profile->m_loadSavedSettings, m_profile->m_revertOnDisabled, m_profile->m_showReticle,
            m_profile->m_showRuleOfThirds};
}

} // namespace Veldra
