#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <memory>
#include <vector>

namespace engine::ui
{
class Canvas;
class Image;
class Slider;
class Text;
} // namespace engine::ui

namespace Veldra
{

class TerrainScene;

/// An overlay with a progress bar shown while the streamed world's first tiles arrive; its backdrop
/// fades out once loading ended.
class VeldraLoadingScreen : public engine::Component
{
public:
    engine::Ref<engine::ui::Slider> m_progressBar;
    engine::Ref<engine::ui::Canvas> m_canvas;
    engine::Ref<engine::ui::Image> m_image;
    engine::Ref<engine::ui::Text> m_text;
    bool m_initialized = false;
    /// Alpha lost per second while fading. Never 0: a screen that cannot fade would stay up.
    float m_fadeOutSpeed = 2.0f;
    bool m_fadeout = false;

    void OnLoadProgressStarted();
    void OnLoadProgressUpdated(float progress);
    void OnLoadProgressEnded();
    void OnLoadProgressTimeOut(const std::vector<std::shared_ptr<TerrainScene>>& missingScenes);

protected:
    void OnFirstActive() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void SetCanvasEnabled(bool enabled);
    int m_subscriptions[4] = {0, 0, 0, 0};
    bool m_subscribed = false;
};

} // namespace Veldra
