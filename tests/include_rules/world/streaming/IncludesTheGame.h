#pragma once

#include "platform/engine/Engine.h"
#include "world/terrain/Terrain.h"
  #  include <gameplay/FuelGauge.h>
