/*
 * Stubs that ignore every argument and keep no state between calls.
 */
#include "ui/ProgressBar.h"

namespace Veldra
{

bool ProgressBar::Show(int, const std::string&, const std::string&, int, int, bool, bool)
{
    return false;
}

void ProgressBar::Clear(int) {}

} // namespace Veldra
