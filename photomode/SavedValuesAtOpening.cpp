/*
 * Chooses at opening between the saved photo mode values and the scene's, then carries out the
 * choice. The decision is a function of its own that changes nothing; ApplySavedValuesAtOpening
 * does the loading or saving.
 */
#include "photomode/SavedValuesAtOpening.h"

#include "photomode/PhotoModeProfile.h"
#include "photomode/SceneProfileLink.h"

namespace Veldra
{

SavedValuesAction SavedValuesAtOpening(const PhotoModeProfile* profile, bool hasUIConfiguration,
                                       bool loadFromLastSaved, EnvironmentRenderer activePipeline)
{
    const SceneLightingSelection* sceneProfile = SceneProfileLink::Current();
    // Has to stay ahead of the comparison below, which reads through both pointers. It also means
    // that LoadSaved and OverwriteSaved imply a usable profile, which ApplySavedValuesAtOpening
    // relies on.
    if (!hasUIConfiguration || !loadFromLastSaved || !sceneProfile || !profile || !profile->m_profile ||
        !profile->m_everBeenSaved || profile->LastRenderPipeline != activePipeline)
        return SavedValuesAction::KeepCurrent;
    // Saved under index 2 with 3 selected now, the old values are overwritten, not loaded.
    if (profile->m_profile->m_selectedVeldraLightingProfile != sceneProfile->SelectedLightingProfileIndex())
        return SavedValuesAction::OverwriteSaved;
    return SavedValuesAction::LoadSaved;
}

SavedValuesAction ApplySavedValuesAtOpening(PhotoModeValues& current, PhotoModeProfile* profile,
                                            bool hasUIConfiguration, bool loadFromLastSaved,
                                            EnvironmentRenderer activePipeline)
{
    const SavedValuesAction action =
        SavedValuesAtOpening(profile, hasUIConfiguration, loadFromLastSaved, activePipeline);
    if (action == SavedValuesAction::LoadSaved)
        current.Load(profile->m_profile.get());
    else if (action == SavedValuesAction::OverwriteSaved)
    {
        current.Save(profile->m_profile.get());
        profile->m_everBeenSaved = true;
        profile->LastRenderPipeline = activePipeline;
    }
    return action;
}

} // namespace Veldra
