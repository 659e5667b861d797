#pragma once

#include "content/levels/LevelLook.h"
#include "content/levels/MountainTerrain.h"
#include "content/levels/StartYard.h"

#include <span>
#include <string>

namespace content
{

/// What makes one level scene: its name, its terrain, its time of day and start yard, the truck's
/// fuel and whether a trailer waits at the start. Missions get harder in order: longer, steeper
/// roads and less fuel.
struct LevelProfile
{
    /// The scene's name in the build list.
    std::string sceneName;
    /// The mountain terrain with the road from start to goal.
    MountainTerrainSettings terrain;
    /// The light, sky and haze the level is played in.
    LevelLook look;
    /// What stands in the start yard.
    YardTheme yard = YardTheme::None;
    /// Fuel units in the truck's tank at the start (the tank holds 100).
    float startFuel = 100.0f;
    /// A trailer stands behind the truck, within reach of its hitch.
    bool trailer = false;
    /// A mission has a goal zone and failure zones; free roam has neither.
    bool mission = true;

    /// The mission levels in level order; the first is loaded at build index 2.
    static std::span<const LevelProfile> Missions();
    /// The open free-roam scene "FreeRoam".
    static const LevelProfile& FreeRoam();
};

} // namespace content
