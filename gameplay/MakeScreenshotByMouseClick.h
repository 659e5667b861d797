#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <string>

namespace engine
{
class Camera;
}

/// Debugging aid: each right mouse click captures the next rendered screen into a numbered PNG
/// under "Assets/Screenshots" (relative to the working folder, created when missing), named from
/// the counter, the camera's pixel size and the active scene, e.g.
/// "Assets/Screenshots/Sreenshot01_1920x1080__SceneIDLevel1.png".
class MakeScreenshotByMouseClick : public engine::Component
{
public:
    /// The camera whose pixel size goes into the file name.
    engine::Ref<engine::Camera> mainCamera;
    /// Number of the next screenshot (at least two digits in the name).
    int counter = 1;

    /// The file the next screenshot goes to, or empty when there is no camera.
    std::string NextFileName() const;

protected:
    void OnFrame() override;
};
