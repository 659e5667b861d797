#include "content/levels/LevelProfile.h"

#include <array>
#include <utility>

namespace content
{
namespace
{

LevelProfile Mission(int number, MountainTerrainSettings terrain, float startFuel, bool trailer, LevelLook look,
                     YardTheme yard)
{
    LevelProfile level;
    level.sceneName = "Level" + std::to_string(number);
    level.terrain = terrain;
    level.startFuel = startFuel;
    level.trailer = trailer;
    level.look = std::move(look);
    level.yard = yard;
    return level;
}

// Each level is played at its own time of day, from a clear morning to a cold dawn on the pass.
LevelLook Morning()
{
    return {.skyName = "Morning Sky"};
}

LevelLook Noon()
{
    return {.skyName = "Noon Sky",
            .sunElevation = 68.0f,
            .sunHeading = 20.0f,
            .sunColor = {1.0f, 1.0f, 0.97f, 1.0f},
            .sunIntensity = 1.2f,
            .ambient = {0.40f, 0.42f, 0.45f, 1.0f},
            .fogColor = {0.80f, 0.82f, 0.80f, 1.0f},
            .fogDensity = 0.0012f,
            .skyTop = {0.12f, 0.32f, 0.72f, 1.0f},
            .skyHorizon = {0.72f, 0.80f, 0.86f, 1.0f},
            .roadColor = {0.50f, 0.44f, 0.36f, 1.0f}}; // a gravel road
}

LevelLook Overcast()
{
    return {.skyName = "Overcast Sky",
            .sunElevation = 45.0f,
            .sunHeading = 120.0f,
            .sunColor = {0.86f, 0.88f, 0.92f, 1.0f},
            .sunIntensity = 0.7f,
            .ambient = {0.56f, 0.58f, 0.60f, 1.0f},
            .fogColor = {0.62f, 0.65f, 0.68f, 1.0f},
            .fogDensity = 0.0030f,
            .skyTop = {0.45f, 0.49f, 0.55f, 1.0f},
            .skyHorizon = {0.66f, 0.68f, 0.70f, 1.0f},
            .roadColor = {0.36f, 0.30f, 0.24f, 1.0f}}; // a forest track
}

LevelLook Evening()
{
    return {.skyName = "Evening Sky",
            .sunElevation = 24.0f,
            .sunHeading = 8.0f,
            .sunColor = {1.0f, 0.70f, 0.42f, 1.0f},
            .sunIntensity = 1.05f,
            .ambient = {0.46f, 0.40f, 0.42f, 1.0f},
            .fogColor = {0.86f, 0.66f, 0.52f, 1.0f},
            .fogDensity = 0.0018f,
            .skyTop = {0.22f, 0.30f, 0.55f, 1.0f},
            .skyHorizon = {0.98f, 0.66f, 0.40f, 1.0f},
            .skyGround = {0.30f, 0.24f, 0.22f, 1.0f},
            .roadColor = {0.26f, 0.25f, 0.25f, 1.0f}};
}

LevelLook Dawn()
{
    return {.skyName = "Dawn Sky",
            .sunElevation = 30.0f,
            .sunHeading = -12.0f,
            .sunColor = {1.0f, 0.84f, 0.80f, 1.0f},
            .sunIntensity = 0.95f,
            .ambient = {0.44f, 0.47f, 0.58f, 1.0f},
            .fogColor = {0.80f, 0.82f, 0.92f, 1.0f},
            .fogDensity = 0.0024f,
            .skyTop = {0.35f, 0.45f, 0.72f, 1.0f},
            .skyHorizon = {0.95f, 0.80f, 0.82f, 1.0f},
            .skyGround = {0.40f, 0.40f, 0.44f, 1.0f},
            .roadColor = {0.30f, 0.30f, 0.32f, 1.0f}};
}

// About 1.5 m between height samples everywhere, so the road stays smooth under the wheels. The
// first level forgives: gentle bends on a wide road, low banks and a full tank. Each later one is
// longer, steeper and more winding, with less fuel (still enough for a careful keyboard driver,
// see tests/content/HumanDriverTest.cpp). From the second on the road runs along a ledge whose
// drop grows level by level, so a truck that is not steered goes over it; the last has a narrower
// road. Each starts in a yard of its own at its own time of day, its hazards on alternating sides.
std::array<LevelProfile, 5> MakeMissions()
{
    return {
        Mission(1,
                {.seed = 11,
                 .size = 420.0f,
                 .resolution = 281,
                 .maxGrade = 0.05f,
                 .roadWidth = 12.0f,
                 .mountainHeight = 40.0f,
                 .bendAmplitude = 12.0f},
                100.0f, false, Morning(), YardTheme::Farm),
        Mission(2,
                {.seed = 23,
                 .size = 560.0f,
                 .resolution = 373,
                 .maxGrade = 0.09f,
                 .roadWidth = 11.0f,
                 .mountainHeight = 80.0f,
                 .bendAmplitude = 35.0f,
                 .hazardSide = -1.0f,
                 .ledgeDrop = 8.0f,
                 .ledgeSide = -1.0f},
                40.0f, false, Noon(), YardTheme::Quarry),
        Mission(3,
                {.seed = 37,
                 .size = 700.0f,
                 .resolution = 467,
                 .maxGrade = 0.12f,
                 .roadWidth = 11.0f,
                 .mountainHeight = 100.0f,
                 .bendAmplitude = 40.0f,
                 .ledgeDrop = 12.0f,
                 .ledgeSide = 1.0f},
                30.0f, true, Overcast(), YardTheme::Sawmill),
        Mission(4,
                {.seed = 51,
                 .size = 840.0f,
                 .resolution = 561,
                 .maxGrade = 0.15f,
                 .mountainHeight = 120.0f,
                 .bendAmplitude = 45.0f,
                 .hazardSide = -1.0f,
                 .ledgeDrop = 18.0f,
                 .ledgeSide = 1.0f},
                28.0f, false, Evening(), YardTheme::Depot),
        Mission(5,
                {.seed = 67,
                 .size = 980.0f,
                 .resolution = 655,
                 .maxGrade = 0.17f,
                 .roadWidth = 9.0f,
                 .mountainHeight = 130.0f,
                 .bendAmplitude = 50.0f,
                 .ledgeDrop = 24.0f,
                 .ledgeSide = -1.0f},
                26.0f, false, Dawn(), YardTheme::Pass),
    };
}

LevelProfile MakeFreeRoam()
{
    LevelProfile level;
    level.sceneName = "FreeRoam";
    level.terrain = {.seed = 97,
                     .size = 1400.0f,
                     .resolution = 897,
                     .maxGrade = 0.10f,
                     .mountainHeight = 50.0f,
                     .bendAmplitude = 150.0f,
                     .hazards = false};
    level.mission = false;
    return level;
}

} // namespace

std::span<const LevelProfile> LevelProfile::Missions()
{
    static const std::array<LevelProfile, 5> kMissions = MakeMissions();
    return kMissions;
}

const LevelProfile& LevelProfile::FreeRoam()
{
    static const LevelProfile kFreeRoam = MakeFreeRoam();
    return kFreeRoam;
}

} // namespace content
