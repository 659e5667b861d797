#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"

#include <vector>

namespace engine
{
class Engine;
class SceneObject;
} // namespace engine

namespace engine::ui
{

/// How a canvas turns canvas units into screen pixels.
enum class CanvasScaleMode
{
    /// A fixed number of screen pixels per canvas unit (the scale factor).
    ConstantPixelSize,
    /// Scales so the reference resolution fits the screen, blending width and height by the match.
    ScaleWithScreenSize,
};

/// Where one object of a UI tree lies. `rect` is in the coordinates its parent lays children out in
/// (canvas units). The object lays its own children out in coordinates whose origin is its pivot,
/// where its rectangle is `ownRect`; the frame maps those coordinates to screen pixels (it carries
/// every node scale and turn above and on the object). An object's turn is its node's rotation about
/// the screen's normal, around its pivot; turns add up down the tree, and node scales stretch along
/// each object's own turned axes.
struct CanvasPlacement
{
    /// The object's rectangle, canvas units, in its parent's layout coordinates.
    Rect rect;
    /// The same rectangle in the object's own layout coordinates (pivot at the origin).
    Rect ownRect;
    /// Screen pixels per layout unit of this object's children, per axis.
    Vector2 frameScale{1.0f, 1.0f};
    /// Screen position of the layout origin of this object's children.
    Vector2 frameOffset{0.0f, 0.0f};
    /// Radians the frame is turned on screen, counter-clockwise.
    float frameTurn = 0.0f;

    /// Maps a point of this object's layout coordinates to screen pixels.
    Vector2 ToScreen(Vector2 local) const;
    /// Maps a screen point to this object's layout coordinates (zero on a collapsed axis).
    Vector2 ToLocal(Vector2 screen) const;
    /// The object's rectangle in screen pixels (origin bottom-left) before its turn: it has the
    /// rectangle's screen size and is centred where the turned rectangle's centre lies. Unturned
    /// objects lie exactly there.
    Rect ScreenRect() const;
};

/// One object of the drawing order of all canvases, back to front.
struct CanvasItem
{
    SceneObject* object = nullptr; ///< valid only inside the call that produced the list
    Rect screenRect;               ///< screen pixels, before the turn (see CanvasPlacement::ScreenRect)
    float turn = 0.0f;             ///< radians counter-clockwise about the centre of screenRect
    bool clipped = false;          ///< true below a rectangle mask
    Rect clip;                     ///< screen pixels; only what lies inside is drawn and hit
    int sortOrder = 0;             ///< the sort order the item is drawn with

    /// Where a point laid out in the unturned screenRect lands on screen once the item is turned.
    Vector2 TurnedPoint(Vector2 point) const;
    /// Whether the turned rectangle covers a screen point (the clip is not looked at).
    bool Covers(Vector2 screenPoint) const;
    /// The smallest screen rectangle holding the turned rectangle.
    Rect Bounds() const;
};

/// Root of a tree of UI objects. The canvas covers the screen; every object below it lies in its
/// parent's rectangle by its rectangle layout (anchors, pivot, anchored position, size delta), in
/// canvas units. Objects without a rectangle layout fill their parent's rectangle. A canvas below
/// another canvas takes part in its parent's geometry and only brings its own sort order, when it
/// overrides sorting.
class Canvas : public Component
{
public:
    /// Per-frame code lists the enabled ones through Engine::Live<Canvas>().
    using LiveKind = Canvas;
    /// The size the layout is designed for, pixels; used by ScaleWithScreenSize.
    Vector2 ReferenceResolution() const { return m_referenceResolution; }
    /// Refuses sizes that are not positive, with a warning.
    void SetReferenceResolution(Vector2 size);
    /// How canvas units become screen pixels.
    CanvasScaleMode ScaleMode() const { return m_scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { m_scaleMode = mode; }
    /// 0 matches the screen width to the reference width, 1 the heights, values between blend
    /// (clamped to 0..1).
    float MatchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float match);
    /// Screen pixels per canvas unit in ConstantPixelSize mode; refuses values that are not positive.
    float ConstantScaleFactor() const { return m_constantScaleFactor; }
    void SetConstantScaleFactor(float factor);
    /// Screen pixels per canvas unit now, for the current screen size. Always positive.
    float ScaleFactor() const;
    /// The canvas size in canvas units (screen size over scale factor).
    Vector2 Size() const;

    /// Higher sort orders draw on top of lower ones and take the pointer first.
    int SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order) { m_sortOrder = order; }
    /// For a canvas below another one: use its own sort order instead of inheriting.
    bool OverrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool on) { m_overrideSorting = on; }
    /// True when no canvas sits above this one.
    bool IsRootCanvas() const;

    /// The topmost canvas on the object or above it, or null when the object is not in a UI tree.
    static Canvas* RootCanvasOf(const SceneObject& object);
    /// The nearest canvas on the object or above it, or null.
    static Canvas* NearestCanvasOf(const SceneObject& object);
    /// Screen pixels per canvas unit of the object's UI tree (1 when it is in none).
    static float ScaleFactorOf(const SceneObject& object);

    /// The object's placement, or false when the object is in no UI tree.
    static bool Place(const SceneObject& object, CanvasPlacement& placement);
    /// The placement of `child` given its parent's placement.
    static CanvasPlacement PlaceChild(const CanvasPlacement& parent, const SceneObject& child);
    /// The object's rectangle in screen pixels (origin bottom-left); empty when in no UI tree.
    static Rect ScreenRect(const SceneObject& object);
    /// The object's rectangle in its parent's layout coordinates (canvas units); empty when in no
    /// UI tree. Its width and height are the object's size.
    static Rect LocalRect(const SceneObject& object);
    /// The object's rectangle in its own layout coordinates (its pivot at the origin), canvas units;
    /// empty when in no UI tree.
    static Rect OwnRect(const SceneObject& object);
    /// Maps a screen point into the layout coordinates of `object`'s children, the coordinates
    /// OwnRect gives the object's rectangle in. Zero when in no UI tree.
    static Vector2 ScreenToLocal(const SceneObject& object, Vector2 screenPoint);
    /// Maps a screen-pixel movement into the layout coordinates `object` itself is placed in.
    static Vector2 ScreenDeltaToParentLocal(const SceneObject& object, Vector2 screenDelta);
    /// Moves the object (through its anchored position) so that its pivot lies on a screen point.
    /// Does nothing for an object without a rectangle layout or outside a UI tree.
    static void MovePivotToScreenPoint(SceneObject& object, Vector2 screenPoint);

    /// Every active object of every enabled root canvas of the engine, back to front: by sort
    /// order, then by canvas creation, then in hierarchy order (later siblings on top).
    static std::vector<CanvasItem> DrawList(Engine& engine);

private:
    Vector2 m_referenceResolution{1280.0f, 720.0f};
    CanvasScaleMode m_scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float m_match = 0.5f;
    float m_constantScaleFactor = 1.0f;
    int m_sortOrder = 0;
    bool m_overrideSorting = false;
};

} // namespace engine::ui
