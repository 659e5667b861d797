#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/Button.h"

namespace Veldra
{

class ScreenShotter;

/// Makes a button take a screenshot: binds it to the scene's screenshot component when it starts.
class AutoAssignTakePhotoEvent : public engine::Component
{
public:
    engine::Ref<ScreenShotter> m_screenShotter;
    engine::Ref<engine::ui::Button> m_buttonUI;

protected:
    void OnFirstActive() override;
};

} // namespace Veldra
