#pragma once

// The seam operations are static members of TerrainHelper, defined in this folder.
#include "world/terrain/TerrainHelper.h"
