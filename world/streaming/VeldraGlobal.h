#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <memory>

namespace engine
{
class Camera;
class SceneObject;
} // namespace engine

namespace Veldra
{

struct VeldraSceneProfile;

/// The toolkit's global object of a world scene: the camera the world is seen from and the scene's
/// profile. Every world scene carries one; a second destroys itself at creation.
class VeldraGlobal : public engine::Component
{
public:
    /// The instance of the current engine's scenes, or null (never created here).
    static VeldraGlobal* Instance();

    /// The camera the world is seen from; looked up by `MainCamera` when not set.
    engine::Ref<engine::Camera> m_mainCamera;
    /// The scene's toolkit settings (lighting, reflections, culling, controller type); may be null.
    std::shared_ptr<VeldraSceneProfile> m_sceneProfile;

    /// `m_mainCamera`, else the engine's main camera (which is then remembered), else null.
    engine::Camera* MainCamera();
    /// The main camera of the instance, else the engine's main camera, else null: with no global
    /// object the helpers still see the world from the camera the player sees it from.
    static engine::Camera* FindMainCamera();

    /// Gives `playerObj` a `RuntimeAlways` terrain loader when the world is streamed, with a regular
    /// box reaching 1.25 tiles and an impostor box reaching 3.75 tiles from it along each axis.
    /// `checkYWithSeaLevel` lifts an object below sea level once a session with a sea level exists.
    static void FinalizePlayerObjectRuntime(engine::SceneObject* playerObj, bool checkYWithSeaLevel);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    static engine::Ref<VeldraGlobal> m_instance;
};

} // namespace Veldra
