#pragma once

#include "world/streaming/TerrainLoaderManager.h"

#include <vector>

namespace engine
{
class Terrain;
} // namespace engine

/// Closing the seams between neighbouring terrains: the facing rows (or columns) of height samples
/// of two terrains are averaged, optionally blended a few rows inward, and the streamed world's
/// tile records note which borders are done. Main thread only; only the strips along a seam are
/// read and written, never whole heightmaps.
namespace Veldra::TerrainHelper
{

/// The opposite side: North and South, West and East.
StitchDirection Opposite(StitchDirection direction);

/// Stitches `terrain` to its neighbour in `direction`; true when there was one (whether or not the
/// heights were close enough to be written). In a streamed world the result is also the stitched
/// flag of that border on the tile's record and of the facing border on the neighbour's record.
bool TryStitch(engine::Terrain* terrain, StitchDirection direction, int extraSeamSize = 1,
               float maxDifference = 0.01f);

/// The active terrain of the same heightmap resolution that continues `terrain` in `direction`,
/// or null. Tiles of the streamed world (named "Terrain_{x}_{z}-...") are matched by their grid
/// coordinates; other terrains by their world boxes, which must share the facing edge exactly and
/// overlap along it. Terrains that touch only at a corner are never neighbours.
engine::Terrain* GetTerrainNeighbor(engine::Terrain* terrain, StitchDirection direction);

/// Averages the facing edges of two terrains of one resolution (only where they overlap), then
/// blends `extraSeamSize` strips inward on each side towards the new edge. Where both terrains'
/// corners meet at an end of the seam, every active terrain with a corner there (closer than
/// `maxDifference` to it) takes their mean, so four tiles meeting at a point agree whatever order
/// their seams were stitched in.
void StitchTerrainHeightmaps(engine::Terrain* terrain1, engine::Terrain* terrain2, int extraSeamSize = 1,
                             float maxDifference = 1.0f);

/// Weighted mean of two equally sized height blocks, written into terrain1 and/or terrain2 at their
/// starts. False, writing nothing, when the block is empty or no sample pair differs by less than
/// `maxDifference` (the two edges are too far apart to belong together).
bool AverageHeightPixels(engine::Terrain* terrain1, engine::Terrain* terrain2, int terrain1XBase,
                         int terrain1YBase, int terrain2XBase, int terrain2YBase, int seamWidth, int seamHeight,
                         float terrain1Weight, float terrain2Weight, bool applyTo1, bool applyTo2,
                         float maxDifference);

/// Registers each terrain's left, top, right and bottom neighbour among `terrains` (same row or
/// column, edges meeting exactly) with the terrain itself, for tools that smooth across tiles.
void StitchTerrains(const std::vector<engine::Terrain*>& terrains);

/// StitchTerrains over the active terrains of the current engine.
void Stitch();

} // namespace Veldra::TerrainHelper
