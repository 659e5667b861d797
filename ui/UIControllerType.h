#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"
#include "ui/EnvironmentControllerType.h"

#include <string>

namespace Veldra
{

/// One controller's help text.
struct UIControllerType
{
    std::string m_name = "Controller Type";
    EnvironmentControllerType m_controllerType = EnvironmentControllerType::FlyingCamera;
    /// The object holding that controller's help text.
    engine::Ref<engine::SceneObject> m_controllerText;
};

} // namespace Veldra
