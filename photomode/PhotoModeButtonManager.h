#pragma once

#include "photomode/PhotoModePanelButton.h"
#include "photomode/PhotoModePanels.h"

namespace Veldra
{

/// Selects one of photo mode's seven panels: its tab lit, its content shown in the scroll view,
/// and its number kept in the UI configuration so the next opening starts there. Panels are
/// numbered 0 camera, 1 engine quality, 2 terrain, 3 lighting, 4 water, 5 image effects,
/// 6 photo mode.
class PhotoModeButtonManager : public engine::Component
{
public:
    static constexpr int kPanelCount = 7;

    engine::Ref<PhotoModePanelButton> m_photoModeButton;
    engine::Ref<PhotoModePanelButton> m_cameraButton;
    engine::Ref<PhotoModePanelButton> m_engineButton;
    engine::Ref<PhotoModePanelButton> m_terrainButton;
    engine::Ref<PhotoModePanelButton> m_lightingButton;
    engine::Ref<PhotoModePanelButton> m_waterButton;
    engine::Ref<PhotoModePanelButton> m_postFXButton;
    /// The controller whose panels are shown; found in the scene when empty.
    engine::Ref<PhotoModePanelHost> m_photoMode;

    /// Selects the panel the UI configuration starts on; a number above 6 selects none.
    void Startup();
    void ProcessPhotoModeSelected() { Select(6); }
    void ProcessCameraSelected() { Select(0); }
    void ProcessEngineSelected() { Select(1); }
    void ProcessTerrainSelected() { Select(2); }
    void ProcessLightingSelected() { Select(3); }
    void ProcessWaterSelected() { Select(4); }
    void ProcessPostFXSelected() { Select(5); }
    void SetScrollRect(engine::SceneObject* rect);
    void SetPanelState(engine::SceneObject* panel, bool state);
    bool ValidateButtons() const;

private:
    void Select(int panel);
    /// The selected panel's title in the host's title text.
    void ShowTitleOf(int panel);
    PhotoModePanelButton* ButtonOf(int panel) const;
    engine::SceneObject* ContentOf(int panel) const;
    PhotoModePanelHost* Host();
};

} // namespace Veldra
