/*
 * Stretches an object over its parent through the anchors and sizeDelta alone; other layout fields
 * stay as MakeRect returns them.
 */
#include "platform/ui/FillParent.h"

#include "platform/engine/SceneObject.h"

namespace engine::ui
{

RectLayout& FillParent(SceneObject& object)
{
    RectLayout& rect = object.Node().MakeRect();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    return rect;
}

} // namespace engine::ui
