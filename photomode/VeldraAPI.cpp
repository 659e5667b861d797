/*
 * Reaches photo mode's state through two live instances: saved values through LivePhotoMode and
 * its profile, switches and the key through UIConfiguration. Either instance may be absent, so
 * each function looks its own up on every call and returns early without it.
 */
#include "photomode/VeldraAPI.h"

#include "photomode/LivePhotoMode.h"
#include "ui/UIConfiguration.h"

namespace Veldra
{

void VeldraAPI::SavePhotoModeValues(const std::shared_ptr<PhotoModeValues>& values,
                                    EnvironmentRenderer currentRenderPipeline)
{
    LivePhotoMode* live = LivePhotoMode::Instance();
    if (!values || !live || !live->m_photoModeProfile)
        return;
    PhotoModeProfile& profile = *live->m_photoModeProfile;
    // The first save creates the store; later ones write into the same object, so pointers from
    // LoadPhotoModeValues stay attached to it.
    if (!profile.m_profile)
        profile.m_profile = std::make_shared<PhotoModeValues>();
    values->Save(profile.m_profile.get());
    profile.m_everBeenSaved = true;
    profile.LastRenderPipeline = currentRenderPipeline;
}

std::shared_ptr<PhotoModeValues> VeldraAPI::LoadPhotoModeValues()
{
    LivePhotoMode* live = LivePhotoMode::Instance();
    if (!live || !live->m_photoModeProfile)
        return nullptr;
    // Hands out the profile's own object, not a copy: a caller that edits it edits the saved
    // values. It is null while the profile holds none.
    return live->m_photoModeProfile->m_profile;
}

void VeldraAPI::GetPhotoModeSettings(bool& loadSavedSettings, bool& revertOnDisabled, bool& showreticule,
                                     bool& showRuleOfThirds, engine::KeyCode& showPhotoMode)
{
    // Defaults go in before the lookup, so the caller's variables are set on the early return too.
    loadSavedSettings = revertOnDisabled = showreticule = showRuleOfThirds = true;
    showPhotoMode = engine::KeyCode::F11;
    const UIConfiguration* config = UIConfiguration::Instance();
    if (!config)
        return;
    loadSavedSettings = config->m_loadFromLastSaved;
    revertOnDisabled = config->m_resetOnDisable;
    showreticule = config->m_showReticule;
    showRuleOfThirds = config->m_showRuleOfThirds;
    showPhotoMode = config->m_enablePhotoMode;
}

void VeldraAPI::SetPhotoModeSettings(bool loadSavedSettings, bool revertOnDisabled, bool showreticule,
                                     bool showRuleOfThirds, engine::KeyCode showPhotoMode)
{
    UIConfiguration* config = UIConfiguration::Instance();
    if (!config)
        return;
    config->m_loadFromLastSaved = loadSavedSettings;
    config->m_resetOnDisable = revertOnDisabled;
    config->m_showReticule = showreticule;
    config->m_showRuleOfThirds = showRuleOfThirds;
    config->m_enablePhotoMode = showPhotoMode;
}

} // namespace Veldra
