#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace Veldra
{

class PhotoModePanelButton;

/// One tab of photo mode: the title shown while it is selected and its tab button.
struct PhotoModePanel
{
    std::string m_shownTitle;
    engine::Ref<PhotoModePanelButton> m_button;
};

/// The content areas of photo mode's seven panels.
struct PhotoModePanelTransformSettings
{
    engine::Ref<engine::SceneObject> m_photoMode;
    engine::Ref<engine::SceneObject> m_camera;
    engine::Ref<engine::SceneObject> m_engine;
    engine::Ref<engine::SceneObject> m_terrain;
    engine::Ref<engine::SceneObject> m_lighting;
    engine::Ref<engine::SceneObject> m_water;
    engine::Ref<engine::SceneObject> m_postFX;
};

/// What the tab buttons and their manager use of the photo mode controller: the tabs, the text
/// naming the selected panel, the panels' content areas and the scroll view they are shown in.
class PhotoModePanelHost : public engine::Component
{
public:
    std::vector<PhotoModePanel> m_panelButtons;
    engine::Ref<engine::ui::Text> m_selectedPanelTitle;
    PhotoModePanelTransformSettings m_panelTransformSettings;
    engine::Ref<engine::ui::ScrollView> m_scrollRect;
};

} // namespace Veldra
