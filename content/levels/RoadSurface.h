#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/math/Vector3.h"

#include <vector>

namespace content
{

/// Draws the streamed world's road as a strip of flat asphalt pieces along its middle line, only
/// round the main camera: a fixed pool of pieces is moved along the road as the camera goes, so the
/// cost stays the same on any length of road. The line is in world units; pieces are placed in the
/// scene's frame, shifted by the loader manager's origin. Drawing only: the ground the wheels meet is
/// the terrain, which the world generator flattens under the road.
class RoadSurface : public engine::Component
{
public:
    /// Metres across the drawn surface (inside the generator's flat road).
    static constexpr float kWidth = 8.0f;
    /// Metres of road drawn on either side of the camera, along the ground.
    static constexpr float kReach = 500.0f;
    /// Route points per piece (points lie about 4 m apart).
    static constexpr std::size_t kPointsPerPiece = 2;
    /// The camera moves this far before the pieces are placed again, metres.
    static constexpr float kReplaceDistance = 20.0f;

    /// The road's middle line, world units, in driving order.
    void SetRoute(std::vector<engine::Vector3> route);
    /// Pieces shown now.
    int ShownPieces() const { return m_shown; }

protected:
    void OnFrame() override;

private:
    void PlacePieces(engine::Vector3 focus, engine::Vector3 origin);
    engine::SceneObject& Piece(std::size_t index);

    std::vector<engine::Vector3> m_route;
    std::vector<engine::Ref<engine::SceneObject>> m_pieces;
    engine::Vector3 m_placedAround;
    engine::Vector3 m_placedOrigin;
    bool m_placed = false;
    int m_shown = 0;
};

} // namespace content
