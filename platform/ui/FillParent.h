#pragma once

namespace engine
{
class SceneObject;
struct RectLayout;
} // namespace engine

namespace engine::ui
{

/// Gives the object a rectangle layout that covers its parent's rectangle exactly (anchors at the
/// parent's corners, no margin) and returns it for further changes. Backgrounds, full-screen
/// panels and labels that fill their button are laid out this way.
RectLayout& FillParent(SceneObject& object);

} // namespace engine::ui
