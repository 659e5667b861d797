/*
 * Overwrites the whole object and restores the saved pair, so pairs added later are copied too.
 */
#include "photomode/PhotoModeMinAndMaxValues.h"

namespace Veldra
{

void PhotoModeMinAndMaxValues::SetNewMinMaxValues(const PhotoModeMinAndMaxValues* values)
{
    if (!values)
        return;
    const Range kept0To1 = m_0To1;
    *this = *values;
    m_0To1 = kept0To1;
}

} // namespace Veldra
