#pragma once

#include "platform/engine/Component.h"
#include "ui/UIControllerType.h"

#include <vector>

namespace Veldra
{

/// One help text per controller type; only the current controller's shows.
class UIControllerSelection : public engine::Component
{
public:
    std::vector<UIControllerType> m_controllerTypes;

    /// Shows the help text of the first entry of `currentController` and hides the others; with no
    /// such entry nothing changes.
    void RefreshUI(EnvironmentControllerType currentController);
};

} // namespace Veldra
