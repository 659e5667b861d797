#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

namespace engine
{
class Camera;
class Engine;
class SceneObject;
} // namespace engine

namespace engine::ui
{

/// A ray into the 3D view.
struct ViewRay
{
    Vector3 origin;
    Vector3 direction; ///< unit length
};

/// Tells the scene pointer handlers when the mouse enters and leaves their objects' colliders: a
/// ray from the main camera through the mouse finds the nearest collider each frame. PointerInput
/// runs it after the controls had their turn.
class ScenePointer
{
public:
    /// Longest distance the ray looks, metres.
    static constexpr float kMaxDistance = 10000.0f;

    /// The ray from `camera` through `screenPoint` (pixels, origin bottom-left) of a screen of
    /// `screenSize` pixels.
    static ViewRay RayThrough(const Camera& camera, Vector2 screenPoint, Vector2 screenSize);

    /// Looks under the mouse at `screenPoint`; `overControl` says a control covers that point, which
    /// hides the scene from the pointer.
    void Update(Engine& engine, Vector2 screenPoint, bool overControl);

private:
    static void Notify(SceneObject& object, bool entered);

    Ref<SceneObject> m_hovered;
};

} // namespace engine::ui
