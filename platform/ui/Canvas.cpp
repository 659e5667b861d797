/*
 * Works out where each object of a UI tree lies on screen and in what order it is drawn. Placement
 * runs from the top down: the root canvas supplies a starting frame the size of the screen, and
 * each child's layout, scale and turn are applied to its parent's frame to give its own. Queries
 * about a single object rebuild that chain on every call, while the draw list walks each tree once
 * and hands placement, sort order and clip down as it goes. No placement is cached, so a changed
 * layout or screen size shows in the next call.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::ui
{

namespace
{

/// Turns `v` counter-clockwise by `radians`.
Vector2 Turned(Vector2 v, float radians)
{
    if (radians == 0.0f)
        return v;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// The node's rotation about the screen's normal, radians counter-clockwise: where it turns the x axis.
float TurnOf(const SceneNode& node)
{
    const Vector3 x = node.LocalRotation() * Vector3::Right();
    // An unturned node gives exactly zero, the value Turned() and Bounds() test for to skip the
    // trigonometry. A quarter turn sends the axis to (0, 1), and atan2(1, 0) is about 1.571.
    return x.x == 1.0f ? 0.0f : std::atan2(x.y, x.x);
}

// Rectangles that do not meet give a zero size instead of a negative one: x ranges 0..10 and
// 20..30 leave x0 = 20 and x1 = 10, so the width becomes 0.
Rect Intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.XMin(), b.XMin());
    const float y0 = std::max(a.YMin(), b.YMin());
    const float x1 = std::min(a.XMax(), b.XMax());
    const float y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The root ignores its own node's layout, scale and turn. Its origin is the screen's bottom-left
// corner, not a pivot, so both rectangles are the same.
CanvasPlacement PlaceRootCanvas(const Canvas& canvas)
{
    const Vector2 size = canvas.Size();
    CanvasPlacement placement;
    placement.rect = {0.0f, 0.0f, size.x, size.y};
    placement.ownRect = placement.rect;
    const float scale = canvas.ScaleFactor();
    placement.frameScale = {scale, scale};
    return placement;
}

/// Every object from the root canvas's object down to `object`, top first; empty outside a UI tree.
std::vector<const SceneObject*> ChainFromRootCanvas(const SceneObject& object)
{
    std::vector<const SceneObject*> chain;
    const SceneObject* top = nullptr;
    for (const SceneObject* o = &object; o; o = o->Parent())
    {
        chain.push_back(o);
        if (o->GetComponent<Canvas>())
            top = o;
    }
    if (!top)
        return {};
    // Drops the ancestors above the topmost canvas; they have no part in UI geometry. The loop
    // ends because `top` was taken from this chain.
    while (chain.back() != top)
        chain.pop_back();
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// An item with its group, the second sort key, which keeps the objects of one sorting canvas
// together.
struct DrawEntry
{
    CanvasItem item;
    int group = 0;
};

class DrawListBuilder
{
public:
    std::vector<DrawEntry> entries;
    // Each root canvas and each nested canvas that overrides sorting takes the next number, so
    // groups rise in the order the walk meets them.
    int nextGroup = 0;

    // Visits an object before its children, so entries land parent first and later siblings on
    // top. Sort order, group and clip are passed by value: a change made for one subtree does not
    // leak into its siblings.
    void Walk(const SceneObject& object, const CanvasPlacement& placement, int sortOrder, int group,
              bool clipped, Rect clip)
    {
        if (!object.ActiveInHierarchy())
            return;
        if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->IsRootCanvas())
        {
            // A disabled nested canvas hides its whole subtree, not just itself.
            if (!nested->Enabled())
                return;
            if (nested->OverrideSorting())
            {
                sortOrder = nested->SortOrder();
                group = nextGroup++;
            }
        }
        CanvasItem item;
        item.object = const_cast<SceneObject*>(&object);
        item.screenRect = placement.ScreenRect();
        item.turn = placement.frameTurn;
        if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->Enabled())
        {
            // Clipping stays upright: a turned mask clips to what holds it.
            clip = clipped ? Intersect(clip, item.Bounds()) : item.Bounds();
            clipped = true;
        }
        // This comes after the mask check, so a mask's own item is clipped to its bounds as well
        // as everything below it.
        item.clipped = clipped;
        item.clip = clip;
        item.sortOrder = sortOrder;
        entries.push_back({item, group});
        // Children may be added by handlers elsewhere, never during this walk: a fixed count is safe.
        const auto& children = object.Children();
        for (std::size_t i = 0; i < children.size(); ++i)
            Walk(*children[i], Canvas::PlaceChild(placement, *children[i]), sortOrder, group, clipped, clip);
    }
};

} // namespace

Vector2 CanvasPlacement::ToScreen(Vector2 local) const
{
    // Scale comes first, then turn, then offset; ToLocal() undoes them in the opposite order, so
    // the two must change together.
    return frameOffset + Turned({local.x * frameScale.x, local.y * frameScale.y}, frameTurn);
}

Vector2 CanvasPlacement::ToLocal(Vector2 screen) const
{
    const Vector2 scaled = Turned(screen - frameOffset, -frameTurn);
    const float x = frameScale.x != 0.0f ? scaled.x / frameScale.x : 0.0f;
    const float y = frameScale.y != 0.0f ? scaled.y / frameScale.y : 0.0f;
    return {x, y};
}

Rect CanvasPlacement::ScreenRect() const
{
    const Vector2 centre = ToScreen({ownRect.x + ownRect.width * 0.5f, ownRect.y + ownRect.height * 0.5f});
    // A negative scale mirrors the object but must not give a negative size. With ownRect {0, 0,
    // 100, 40}, scale (-1, 1) and no offset, the centre maps to (-50, 20) and the result is {-100,
    // 0, 100, 40}.
    const float width = std::abs(ownRect.width * frameScale.x);
    const float height = std::abs(ownRect.height * frameScale.y);
    return {centre.x - width * 0.5f, centre.y - height * 0.5f, width, height};
}

Vector2 CanvasItem::TurnedPoint(Vector2 point) const
{
    const Vector2 centre{screenRect.x + screenRect.width * 0.5f, screenRect.y + screenRect.height * 0.5f};
    return centre + Turned(point - centre, turn);
}

// Turns the point back about the centre instead of turning the rectangle, so an upright
// containment test is enough.
bool CanvasItem::Covers(Vector2 screenPoint) const
{
    const Vector2 centre{screenRect.x + screenRect.width * 0.5f, screenRect.y + screenRect.height * 0.5f};
    return screenRect.Contains(centre + Turned(screenPoint - centre, -turn));
}

Rect CanvasItem::Bounds() const
{
    if (turn == 0.0f)
        return screenRect;
    const Rect& r = screenRect;
    const Vector2 corners[4] = {TurnedPoint({r.XMin(), r.YMin()}), TurnedPoint({r.XMax(), r.YMin()}),
                                TurnedPoint({r.XMax(), r.YMax()}), TurnedPoint({r.XMin(), r.YMax()})};
    // Grows a box over the four turned corners. A 200 x 100 rectangle turned by a quarter gets a
    // box of about 100 x 200 around the same centre.
    Vector2 low = corners[0], high = corners[0];
    for (const Vector2& c : corners)
    {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void Canvas::SetReferenceResolution(Vector2 size)
{
    // Comparisons with NaN are false, so the negated test refuses NaN along with zero and negative
    // sides. The old size stays, which keeps ScaleFactor() from dividing by zero.
    if (!(size.x > 0.0f && size.y > 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y))
    {
        Log::Warning("Canvas reference resolution " + std::to_string(size.x) + " x " +
                     std::to_string(size.y) + " refused: both sides must be positive");
        return;
    }
    m_referenceResolution = size;
}

void Canvas::SetMatchWidthOrHeight(float match)
{
    // Infinities and NaN leave the old match in place; clamping alone would let NaN through into
    // the scale factor.
    m_match = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : m_match;
}

void Canvas::SetConstantScaleFactor(float factor)
{
    // Size() divides by this factor in ConstantPixelSize mode, so zero must never be stored.
    if (!(factor > 0.0f) || !std::isfinite(factor))
    {
        Log::Warning("Canvas scale factor " + std::to_string(factor) + " refused: it must be positive");
        return;
    }
    m_constantScaleFactor = factor;
}

float Canvas::ScaleFactor() const
{
    if (m_scaleMode == CanvasScaleMode::ConstantPixelSize)
        return m_constantScaleFactor;
    // Blending in log space keeps the blend symmetric: half-way between 2x wider and 2x taller is 1.
    const Vector2 screen = Screen::Size(GetEngine());
    // With the default 1280 x 720 reference and match 0.5, a 2560 x 720 screen gives logs 1 and 0,
    // blended to 0.5, so the factor is about 1.414 and the canvas measures about 1810 x 509 units.
    const float logWidth = std::log2(screen.x / m_referenceResolution.x);
    const float logHeight = std::log2(screen.y / m_referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * m_match);
}

Vector2 Canvas::Size() const
{
    return Screen::Size(GetEngine()) / ScaleFactor();
}

// A disabled canvas above still counts, so switching off an outer canvas does not turn the inner
// one into a root.
bool Canvas::IsRootCanvas() const
{
    for (const SceneObject* o = Object().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>())
            return false;
    return true;
}

Canvas* Canvas::RootCanvasOf(const SceneObject& object)
{
    // The loop runs to the top of the hierarchy without stopping at a match, so the last canvas
    // found is the highest.
    Canvas* top = nullptr;
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>())
            top = c;
    return top;
}

Canvas* Canvas::NearestCanvasOf(const SceneObject& object)
{
    return object.GetComponentInParent<Canvas>();
}

float Canvas::ScaleFactorOf(const SceneObject& object)
{
    const Canvas* root = RootCanvasOf(object);
    return root ? root->ScaleFactor() : 1.0f;
}

// On false `placement` is left untouched. The chain starts at the canvas's own object, so its
// first entry is placed as the root and the rest as children.
bool Canvas::Place(const SceneObject& object, CanvasPlacement& placement)
{
    const std::vector<const SceneObject*> chain = ChainFromRootCanvas(object);
    if (chain.empty())
        return false;
    placement = PlaceRootCanvas(*chain.front()->GetComponent<Canvas>());
    for (std::size_t i = 1; i < chain.size(); ++i)
        placement = PlaceChild(placement, *chain[i]);
    return true;
}

CanvasPlacement Canvas::PlaceChild(const CanvasPlacement& parent, const SceneObject& child)
{
    const RectLayout* layout = child.Node().Rect();
    if (!layout)
    {
        // Without a layout the child takes over the parent's frame whole, including its pivot
        // origin; the scale and turn of its own node are not applied.
        CanvasPlacement fill = parent;
        fill.rect = parent.ownRect;
        return fill;
    }
    // Takes a parent ownRect of {-100, -50, 200, 100}, anchors (0, 0) to (1, 0), pivot (0.5, 1),
    // size delta (0, 30) and no anchored position. The span is (200, 0), the size (200, 30) and
    // the pivot lands at (0, -50), so `rect` is {-100, -80, 200, 30} and `ownRect` is {-100, -30,
    // 200, 30}.
    const Rect& p = parent.ownRect;
    const Vector2 anchorLow{p.x + layout->anchorMin.x * p.width, p.y + layout->anchorMin.y * p.height};
    const Vector2 anchorHigh{p.x + layout->anchorMax.x * p.width, p.y + layout->anchorMax.y * p.height};
    const Vector2 span = anchorHigh - anchorLow;
    const Vector2 size = span + layout->sizeDelta;
    const Vector2 pivotAt{anchorLow.x + span.x * layout->pivot.x + layout->anchoredPosition.x,
                          anchorLow.y + span.y * layout->pivot.y + layout->anchoredPosition.y};

    CanvasPlacement placement;
    placement.rect = {pivotAt.x - size.x * layout->pivot.x, pivotAt.y - size.y * layout->pivot.y, size.x,
                      size.y};
    placement.ownRect = {-size.x * layout->pivot.x, -size.y * layout->pivot.y, size.x, size.y};
    const Vector3 scale = child.Node().LocalScale();
    placement.frameScale = {parent.frameScale.x * scale.x, parent.frameScale.y * scale.y};
    // The pivot goes through the parent's frame, so the child's own scale and turn act around the
    // pivot and do not move it.
    placement.frameOffset = parent.ToScreen(pivotAt);
    placement.frameTurn = parent.frameTurn + TurnOf(child.Node());
    return placement;
}

Rect Canvas::ScreenRect(const SceneObject& object)
{
    CanvasPlacement placement;
    return Place(object, placement) ? placement.ScreenRect() : Rect();
}

Rect Canvas::LocalRect(const SceneObject& object)
{
    CanvasPlacement placement;
    return Place(object, placement) ? placement.rect : Rect();
}

Rect Canvas::OwnRect(const SceneObject& object)
{
    CanvasPlacement placement;
    return Place(object, placement) ? placement.ownRect : Rect();
}

Vector2 Canvas::ScreenToLocal(const SceneObject& object, Vector2 screenPoint)
{
    CanvasPlacement placement;
    return Place(object, placement) ? placement.ToLocal(screenPoint) : Vector2();
}

// A movement has no position, so only the turn and scale are undone and the frame offset is left
// out. Without a placed parent the result is zero.
Vector2 Canvas::ScreenDeltaToParentLocal(const SceneObject& object, Vector2 screenDelta)
{
    CanvasPlacement parent;
    if (!object.Parent() || !Place(*object.Parent(), parent))
        return {};
    const Vector2 upright = Turned(screenDelta, -parent.frameTurn);
    const float x = parent.frameScale.x != 0.0f ? upright.x / parent.frameScale.x : 0.0f;
    const float y = parent.frameScale.y != 0.0f ? upright.y / parent.frameScale.y : 0.0f;
    return {x, y};
}

void Canvas::MovePivotToScreenPoint(SceneObject& object, Vector2 screenPoint)
{
    RectLayout* layout = object.Node().Rect();
    CanvasPlacement parent;
    if (!layout || !object.Parent() || !Place(*object.Parent(), parent))
        return;
    // Recovers the present pivot from the placed rectangle, so the anchored position can be
    // shifted by the difference whatever the anchors are.
    const Rect now = PlaceChild(parent, object).rect;
    const Vector2 pivotAt{now.x + now.width * layout->pivot.x, now.y + now.height * layout->pivot.y};
    layout->anchoredPosition += parent.ToLocal(screenPoint) - pivotAt;
}

std::vector<CanvasItem> Canvas::DrawList(Engine& engine)
{
    std::vector<Canvas*> roots;
    // Nested canvases are skipped here because the walk from their root reaches them; listing them
    // too would draw their objects twice.
    for (Canvas* c : engine.Live<Canvas>())
        if (c->IsRootCanvas())
            roots.push_back(c);
    // Live lists answer in creation order; a stable sort keeps it among equal sort orders.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });

    DrawListBuilder builder;
    for (Canvas* root : roots)
    {
        const int group = builder.nextGroup++;
        builder.Walk(root->Object(), PlaceRootCanvas(*root), root->SortOrder(), group, false, Rect());
    }
    // Stability keeps hierarchy order inside a group. If root A, a sorting canvas nested in A and
    // root B all have order 0, they get groups 0, 1 and 2: the nested canvas draws over all of A
    // but under B.
    std::stable_sort(builder.entries.begin(), builder.entries.end(),
                     [](const DrawEntry& a, const DrawEntry& b)
                     {
                         if (a.item.sortOrder != b.item.sortOrder)
                             return a.item.sortOrder < b.item.sortOrder;
                         return a.group < b.group;
                     });
    std::vector<CanvasItem> items;
    items.reserve(builder.entries.size());
    for (const DrawEntry& e : builder.entries)
        items.push_back(e.item);
    return items;
}

} // namespace engine::ui
