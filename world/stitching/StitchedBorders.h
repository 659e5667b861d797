#pragma once

#include "world/streaming/TerrainLoaderManager.h"

#include <memory>

namespace engine
{
class Terrain;
} // namespace engine

namespace Veldra
{

class TerrainScene;

/// The tile record's flag that says the border on that side has been stitched.
bool& StitchedBorder(TerrainScene& tile, StitchDirection direction);

/// What a tile record does when it shows its regular scene: stitch every border not yet stitched,
/// east, west, north, south, one extra strip inward, heights closer than 0.01 of the range. A tile
/// shown again from the cache (`shownAgain`) stitches all four: while it was hidden, a neighbour
/// may have moved a corner they share (closing a seam with a third tile); a seam already closed
/// does not change.
void StitchShownTile(TerrainScene& tile, engine::Terrain& terrain, bool shownAgain);

/// The record of the tile next to `tile` in `direction`, or null.
std::shared_ptr<TerrainScene> NeighbourRecord(const TerrainLoaderManager& manager, const TerrainScene& tile,
                                              StitchDirection direction);

/// The tile's scene really unloads (it is not merely cached): its heights go, and the stitching
/// with them. Clears its flags and the facing flags of its neighbours, so both sides stitch
/// again when it comes back.
void ClearStitchedBorders(TerrainScene& tile);

} // namespace Veldra
