#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/math/Vector3.h"

#include <vector>

namespace engine
{
class Terrain;
}

namespace content
{

/// Paints the streamed world's tiles as they arrive: splat weights from each tile's heights and the
/// road (rock on steep ground, snow high up, gravel along the road, grass elsewhere), grass densities
/// on the grassy ground and trees on the gentler grass below the tree line, none of either near the
/// road's middle line (kTreeClearance, kGrassClearance). A tile is painted once, the first frame it is live
/// without texture layers; the rules depend on world position only, so tiles meet without seams.
class FreeRoamSurface : public engine::Component
{
public:
    /// Texels per tile side of the splat map and of the grass grid.
    static constexpr int kSplatResolution = 128;
    static constexpr int kDetailResolution = 128;
    /// Metres from the road's middle line kept free of trees, and of grass (the gravel's edge).
    static constexpr float kTreeClearance = 8.0f;
    static constexpr float kGrassClearance = 6.5f;
    /// Metres either side of the middle line painted as gravel.
    static constexpr float kGravelHalfWidth = 6.5f;
    /// Share of the world's height range above which snow lies.
    static constexpr float kSnowLine = 0.6f;

    /// The road's middle line, world units, in driving order.
    void SetRoute(std::vector<engine::Vector3> route) { m_route = std::move(route); }
    /// Paints `terrain` whose minimum corner lies at `worldCorner` in unshifted world space.
    void Paint(engine::Terrain& terrain, engine::Vector3 worldCorner) const;
    /// Tiles painted so far.
    int PaintedCount() const { return m_painted; }

protected:
    void OnFrame() override;

private:
    std::vector<engine::Vector3> m_route;
    int m_painted = 0;
};

} // namespace content
