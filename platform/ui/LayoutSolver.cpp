/*
 * Walks a UI subtree once per axis, applying sizes from parent to child, and holds the measuring
 * and placing helpers that layout groups call back into. RebuildAxis calls a group's Arrange,
 * which can ask SizesOf for each child; that calls Measure on nested groups, so measuring recurses
 * upwards inside a downward pass. No state is kept between calls: results live in the objects'
 * rectangles. Disabled components are treated as absent throughout.
 */
#include "platform/ui/LayoutSolver.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/SizeFitter.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace engine::ui
{

namespace
{

template <class T> T* EnabledComponent(const SceneObject& object)
{
    for (T* c : object.GetComponents<T>())
        if (c->IsActiveAndEnabled())
            return c;
    return nullptr;
}

/// A text's size estimate; the renderer's fonts are not known here.
LayoutSizes TextSizes(const Text& text, int axis)
{
    // "Hi\nthere" at font size 20 has 2 lines and a longest line of 5 characters, giving a width
    // of 0.5 * 20 * 5 = 50 and a height of 1.2 * 20 * 2 = 48. An empty text still counts as one
    // line high.
    const std::string& s = text.GetText();
    std::size_t lines = 1, longest = 0, current = 0;
    for (char c : s)
    {
        if (c == '\n')
        {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        }
        else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++current;
    }
    // The last line has no newline after it, so its length is taken in here. Bytes of the form
    // 10xxxxxx were not counted above because they continue a UTF-8 character.
    longest = std::max(longest, current);
    const float size = static_cast<float>(text.FontSize());
    const float preferred =
        axis == 0 ? 0.5f * size * static_cast<float>(longest) : 1.2f * size * static_cast<float>(lines);
    return {0.0f, preferred, 0.0f};
}

float& Along(Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

} // namespace

void LayoutSolver::Rebuild(SceneObject& root)
{
    // The whole subtree's widths are settled before any height, so a height that depends on a
    // width reads the new one.
    RebuildAxis(root, 0);
    RebuildAxis(root, 1);
}

void LayoutSolver::RebuildAxis(SceneObject& root, int axis)
{
    if (!root.ActiveInHierarchy())
        return;
    // The fitter goes before the group because arranging works from the object's current size. For
    // the same reason the children come last: a nested group must see the size its parent has just
    // given it.
    if (SizeFitter* fitter = EnabledComponent<SizeFitter>(root))
        fitter->Fit(axis);
    if (LayoutGroup* group = EnabledComponent<LayoutGroup>(root))
        group->Arrange(axis);
    // Layout moves and sizes objects, never adds or removes them: the children stay put.
    for (const auto& child : root.Children())
        RebuildAxis(*child, axis);
}

LayoutSizes LayoutSolver::SizesOf(const SceneObject& object, int axis)
{
    LayoutSizes sizes;
    if (const LayoutGroup* group = EnabledComponent<LayoutGroup>(object))
        sizes = group->Measure(axis);
    else if (const Text* text = EnabledComponent<Text>(object))
        sizes = TextSizes(*text, axis);
    // A negative value in the layout element means "not set" and leaves the measured value alone;
    // 0 is a real setting and overrides it.
    if (const LayoutElement* element = EnabledComponent<LayoutElement>(object))
    {
        if (element->Min(axis) >= 0.0f)
            sizes.min = element->Min(axis);
        if (element->Preferred(axis) >= 0.0f)
            sizes.preferred = element->Preferred(axis);
        if (element->Flexible(axis) >= 0.0f)
            sizes.flexible = element->Flexible(axis);
    }
    // An element may raise only the minimum, say to 80 over a measured preferred size of 50;
    // preferred then becomes 80, which keeps it from falling below the minimum.
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

bool LayoutSolver::TakesPartInLayout(const SceneObject& object)
{
    if (!object.ActiveInHierarchy() || !object.Node().Rect())
        return false;
    const LayoutElement* element = EnabledComponent<LayoutElement>(object);
    return !element || !element->IgnoreLayout();
}

float LayoutSolver::CurrentSize(const SceneObject& object, int axis)
{
    const Rect r = Canvas::LocalRect(object);
    return axis == 0 ? r.width : r.height;
}

void LayoutSolver::PlaceAlongAxis(SceneObject& child, int axis, float position, float size)
{
    // Both anchors go to the same edge, so the anchor span is 0 and sizeDelta is the size itself.
    // The anchored position refers to the pivot, and y grows upwards: with position 10, size 40
    // and pivot 0.5, x becomes 30 and y becomes -30.
    RectLayout& r = child.Node().MakeRect();
    const float edge = axis == 0 ? 0.0f : 1.0f;
    Along(r.anchorMin, axis) = edge;
    Along(r.anchorMax, axis) = edge;
    Along(r.sizeDelta, axis) = size;
    if (axis == 0)
        r.anchoredPosition.x = position + size * r.pivot.x;
    else
        r.anchoredPosition.y = -position - size * (1.0f - r.pivot.y);
}

void LayoutSolver::SetSizeKeepingAnchors(SceneObject& object, int axis, float size)
{
    RectLayout* r = object.Node().Rect();
    if (!r)
        return;
    const float parentSize = object.Parent() ? (axis == 0 ? Canvas::OwnRect(*object.Parent()).width
                                                          : Canvas::OwnRect(*object.Parent()).height)
                                             : 0.0f;
    // The anchors already span part of the parent, and sizeDelta is only the difference. With
    // anchors 0 and 1 in a parent 200 wide, a size of 150 needs a sizeDelta of -50. Without a
    // parent the span is 0.
    const float span = (Along(r->anchorMax, axis) - Along(r->anchorMin, axis)) * parentSize;
    Along(r->sizeDelta, axis) = size - span;
}

bool LayoutSolver::IsLayoutRoot(const SceneObject& object)
{
    // Looks at every ancestor, not just the parent, so a plain object between two groups does not
    // split the chain.
    for (const SceneObject* o = object.Parent(); o; o = o->Parent())
        if (EnabledComponent<LayoutGroup>(*o) || EnabledComponent<SizeFitter>(*o))
            return false;
    return true;
}

} // namespace engine::ui
