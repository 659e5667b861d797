#pragma once

#include "environment/VeldraConstants.h"

namespace Veldra
{

class PhotoModeProfile;
class PhotoModeValues;

/// What photo mode does with its profile once its interface is built at opening.
enum class SavedValuesAction
{
    KeepCurrent,   ///< the profile does not apply: keep the scene's values, save nothing now
    LoadSaved,     ///< take the saved values and refresh the interface from them
    OverwriteSaved ///< saved under another lighting profile: save the scene's values over it now
};

/// Decides it: the saved values come back only when the player asked for that (`loadFromLastSaved`
/// of the live UI configuration), a scene profile exists, the profile was saved under the active
/// pipeline, and with the lighting profile the scene has selected now.
SavedValuesAction SavedValuesAtOpening(const PhotoModeProfile* profile, bool hasUIConfiguration,
                                       bool loadFromLastSaved, EnvironmentRenderer activePipeline);

/// Carries the decision out on the current values and the profile; returns what it did.
SavedValuesAction ApplySavedValuesAtOpening(PhotoModeValues& current, PhotoModeProfile* profile,
                                            bool hasUIConfiguration, bool loadFromLastSaved,
                                            EnvironmentRenderer activePipeline);

} // namespace Veldra
