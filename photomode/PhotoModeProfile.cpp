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

} // namespace Veldra
