#pragma once

namespace Veldra
{

/// What the UI configuration reads of a photo mode profile when it starts: the four switches
/// photo mode keeps between openings. The profile has no key of its own; the configuration keeps
/// its photo mode key.
struct PhotoModeProfileFlags
{
    bool m_loadSavedSettings = true;
    bool m_revertOnDisabled = true;
    bool m_showReticle = true;
    bool m_showRuleOfThirds = true;
};

} // namespace Veldra
