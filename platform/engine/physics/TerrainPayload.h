#pragma once

#include "platform/engine/physics/HeightGrid.h"
#include "platform/engine/physics/TerrainSurface.h"

namespace engine
{

/// A terrain's heights and surface as a binary scene reader prepares them off the main thread; a
/// "Terrain" component description carrying one in its payload takes both.
struct TerrainPayload
{
    HeightGrid grid;
    TerrainSurface surface;
};

} // namespace engine
