#include "content/levels/LevelProfile.h"

#include <array>

namespace content
{
namespace
{

LevelProfile Mission(int number, MountainTerrainSettings terrain, float startFuel, bool trailer)
{
    LevelProfile level;
    level.sceneName = "Level" + std::to_string(number);
    level.terrain = terrain;
    level.startFuel = startFuel;
    level.trailer = trailer;
    return level;
}

// About 1.5 m between height samples everywhere, so the road stays smooth under the wheels. The
// first level forgives: gentle bends on a wide road, low banks and a full tank. Each later one is
// longer, steeper and more winding, with less fuel (still enough for a careful keyboard driver,
// see tests/content/HumanDriverTest.cpp), and the start yard's hazards lie on alternating sides.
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
                100.0f, false),
        Mission(2,
                {.seed = 23,
                 .size = 560.0f,
                 .resolution = 373,
                 .maxGrade = 0.09f,
                 .mountainHeight = 80.0f,
                 .bendAmplitude = 35.0f,
                 .hazardSide = -1.0f},
                40.0f, false),
        Mission(3,
                {.seed = 37,
                 .size = 700.0f,
                 .resolution = 467,
                 .maxGrade = 0.12f,
                 .mountainHeight = 100.0f,
                 .bendAmplitude = 40.0f},
                30.0f, true),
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
                28.0f, false),
        Mission(5,
                {.seed = 67,
                 .size = 980.0f,
                 .resolution = 655,
                 .maxGrade = 0.17f,
                 .mountainHeight = 130.0f,
                 .bendAmplitude = 50.0f,
                 .ledgeDrop = 24.0f,
                 .ledgeSide = -1.0f},
                26.0f, false),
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
