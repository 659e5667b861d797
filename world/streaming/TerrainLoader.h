#pragma once

#include "platform/engine/Component.h"
#include "world/streaming/BoundsDouble.h"

namespace Veldra
{

enum class LoadMode : std::int32_t
{
    Disabled = 0,
    EditorSelected = 1,
    EditorAlways = 2,
    RuntimeAlways = 3,
};

/// Makes its object a requester of terrain tiles: it asks the loader manager to hold the tiles
/// inside its regular and impostor boxes (or its collider box in collider-only loading). In
/// `RuntimeAlways` the boxes follow the object and the request repeats every frame.
class TerrainLoader : public engine::Component
{
public:
    /// Boxes in the object's (shifted) frame; an empty box requests nothing.
    BoundsDoubleRef m_loadingBoundsRegular = std::make_shared<BoundsDouble>();
    BoundsDoubleRef m_loadingBoundsImpostor = std::make_shared<BoundsDouble>();
    BoundsDoubleRef m_loadingBoundsCollider = std::make_shared<BoundsDouble>();
    Veldra::LoadMode m_loadMode = LoadMode::EditorSelected;
    bool m_isSelected = false;
    bool m_beingDragged = false;
    /// Distance (world units) at or below which a tile is re-evaluated after m_minRefreshMS.
    float m_minRefreshDistance = 100.0f;
    float m_maxRefreshDistance = 2000.0f;
    float m_minRefreshMS = 100.0f;
    float m_maxRefreshMS = 5000.0f;
    /// Move the regular and impostor boxes with the object every frame.
    bool m_followTransform = true;
    /// Working copies in unshifted world space, rebuilt before every request.
    BoundsDoubleRef m_shiftedBoundsRegular = std::make_shared<BoundsDouble>();
    BoundsDoubleRef m_shiftedBoundsImpostor = std::make_shared<BoundsDouble>();
    BoundsDoubleRef m_shiftedBoundsCollider = std::make_shared<BoundsDouble>();

    Veldra::LoadMode LoadMode() const { return m_loadMode; }
    /// Stores the mode and requests at once.
    void LoadMode(Veldra::LoadMode mode);
    /// One request to the manager.
    void UpdateTerrains();
    /// Drops every reference this object holds (the tiles may cache their scenes).
    void UnloadTerrains();
    /// Moves the object; no origin correction, no request.
    void Teleport(const Vector3Double& newLocation);

protected:
    void OnFrame() override;

private:
    /// A working box in world space, slightly smaller than the loader box.
    static void Shift(const BoundsDouble& box, BoundsDouble& shifted, const Vector3Double& origin);
};

} // namespace Veldra
