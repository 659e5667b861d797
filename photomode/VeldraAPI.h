#pragma once

#include "environment/VeldraConstants.h"
#include "photomode/PhotoModeValues.h"
#include "platform/engine/KeyCode.h"

#include <memory>

namespace Veldra
{

/// The toolkit's static operations on photo mode's profile and settings.
class VeldraAPI
{
public:
    VeldraAPI() = delete;

    /// Saves `values` into the live photo mode's profile, marked as saved under
    /// `currentRenderPipeline`; nothing without values, live photo mode or profile.
    static void SavePhotoModeValues(const std::shared_ptr<PhotoModeValues>& values,
                                    EnvironmentRenderer currentRenderPipeline);
    /// The live photo mode's saved values, or null.
    static std::shared_ptr<PhotoModeValues> LoadPhotoModeValues();
    /// The photo mode switches and key of the live UI configuration; true, true, true, true and F11
    /// without one.
    static void GetPhotoModeSettings(bool& loadSavedSettings, bool& revertOnDisabled, bool& showreticule,
                                     bool& showRuleOfThirds, engine::KeyCode& showPhotoMode);
    /// Writes the switches and key into the live UI configuration, when there is one.
    static void SetPhotoModeSettings(bool loadSavedSettings, bool revertOnDisabled, bool showreticule,
                                     bool showRuleOfThirds, engine::KeyCode showPhotoMode);
};

} // namespace Veldra
