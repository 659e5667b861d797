#pragma once

#include <string>

namespace Veldra
{

/// The authoring tools' progress bar. The game has none: showing reports "not cancelled" and
/// clearing does nothing.
class ProgressBar
{
public:
    ProgressBar() = delete;

    /// Always false (the user did not cancel).
    static bool Show(int priority, const std::string& title, const std::string& info, int currentStep,
                     int totalSteps, bool displayETA = false, bool cancelable = false);
    static void Clear(int priority);
};

} // namespace Veldra
