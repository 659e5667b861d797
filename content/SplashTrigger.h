#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Quillmar::UI
{
class SplashScreen;
}

namespace content
{

/// What ends the splash screen: once its fade-in has finished, or earlier on any key, mouse button
/// or touch, it asks the splash screen on the same object to fade out and load the main menu. It
/// asks once.
class SplashTrigger : public engine::Component
{
public:
    /// True once the splash screen was asked to leave.
    bool Triggered() const { return m_triggered; }

protected:
    void OnFirstActive() override;
    void OnFrame() override;

private:
    void Trigger();

    engine::Ref<Quillmar::UI::SplashScreen> m_splash;
    bool m_triggered = false;
};

} // namespace content
