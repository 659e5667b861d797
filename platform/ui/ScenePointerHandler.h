#pragma once

namespace engine::ui
{

/// Mixed into a component on an object with a collider that wants to know when the mouse comes
/// over it in the 3D view, through the main camera (and no user-interface control covers it).
class ScenePointerHandler
{
public:
    virtual ~ScenePointerHandler() = default;
    /// The mouse came over the object's collider.
    virtual void OnMouseEnter() {}
    /// The mouse left the object's collider (or a control now covers it).
    virtual void OnMouseExit() {}
};

} // namespace engine::ui
