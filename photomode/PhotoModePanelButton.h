#pragma once

#include "photomode/PhotoModePanels.h"
#include "platform/engine/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayout.h"

#include <string>

namespace Veldra
{

/// One of photo mode's tab buttons: yellow while its panel is selected, grey otherwise.
class PhotoModePanelButton : public engine::Component
{
public:
    bool m_isSet = false;
    bool m_allowTooltip = true;
    engine::Ref<engine::ui::Button> m_button;
    engine::Ref<engine::ui::GridLayout> m_panelLayout;
    std::string m_searchPanelName = "Default";
    engine::Color m_nonSelectedColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Color m_selectedColor{1.0f, 0.92f, 0.016f, 1.0f};
    engine::Ref<PhotoModePanelHost> m_photoMode;

    /// Finds what is missing, colours the button by its state and, when selected, clicks it so
    /// its panel is shown.
    void Register();
    void SetButtonState(bool enabled);

protected:
    void OnFirstActive() override { Register(); }
};

} // namespace Veldra
