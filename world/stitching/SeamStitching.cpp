#include "platform/engine/Engine.h"
#include "platform/engine/physics/Terrain.h"
#include "world/stitching/TerrainStitching.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Veldra
{
namespace
{
/// Nearest whole number, ties to even (the default rounding mode).
int RoundToEven(float value)
{
    return static_cast<int>(std::nearbyint(value));
}

/// Where two terrains' facing strips lie: the side of terrain1 the seam runs along, each
/// terrain's first sample of the strip and the strip's size in samples.
struct Seam
{
    StitchDirection side = StitchDirection::North;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 0, height = 0;
};

Seam FindSeam(const engine::Terrain& terrain1, const engine::Terrain& terrain2)
{
    const int r1 = terrain1.Resolution();
    const engine::Vector3 p1 = terrain1.Position(), p2 = terrain2.Position();
    const engine::Vector3 s1 = terrain1.Grid().Spacing(), s2 = terrain2.Grid().Spacing();
    const float dx = p1.x - p2.x, dz = p1.z - p2.z;
    Seam seam;
    if (std::fabs(dz) < std::fabs(dx))
    {
        const bool west = p1.x > p2.x;
        seam.side = west ? StitchDirection::West : StitchDirection::East;
        seam.x1 = west ? 0 : r1 - 1;
        seam.x2 = west ? terrain2.Resolution() - 1 : 0;
        seam.y1 = RoundToEven(std::max(0.0f, p2.z - p1.z) / s1.z);
        seam.y2 = RoundToEven(std::max(0.0f, p1.z - p2.z) / s2.z);
        seam.width = 1;
        seam.height = r1 - RoundToEven(std::fabs(dz) / s1.z);
    }
    else
    {
        // Two tiles share one resolution, so r1 - 1 is also terrain2's last row.
        const bool south = p1.z > p2.z;
        seam.side = south ? StitchDirection::South : StitchDirection::North;
        seam.y1 = south ? 0 : r1 - 1;
        seam.y2 = south ? r1 - 1 : 0;
        seam.x1 = RoundToEven(std::max(0.0f, p2.x - p1.x) / s1.x);
        seam.x2 = RoundToEven(std::max(0.0f, p1.x - p2.x) / s2.x);
        seam.width = r1 - RoundToEven(std::fabs(dx) / s1.x);
        seam.height = 1;
    }
    return seam;
}

/// Samples to move from a seam strip to the strip `i` samples inward, on terrain1's side
/// (`sense` 1) or on terrain2's, which lies the other way (`sense` -1).
void InwardStep(StitchDirection side, int i, int sense, int& dx, int& dy)
{
    dx = dy = 0;
    switch (side)
    {
    case StitchDirection::West:
        dx = i * sense;
        break;
    case StitchDirection::East:
        dx = -i * sense;
        break;
    case StitchDirection::South:
        dy = i * sense;
        break;
    case StitchDirection::North:
        dy = -i * sense;
        break;
    }
}

/// The grid corner of `terrain` that lies on world (x, z), within a quarter sample.
std::optional<std::pair<int, int>> CornerAt(const engine::Terrain& terrain, float x, float z)
{
    const engine::Vector3 corner = terrain.Position();
    const engine::Vector3 spacing = terrain.Grid().Spacing();
    const int last = terrain.Resolution() - 1;
    auto snap = [last](float index) -> std::optional<int>
    {
        if (std::fabs(index) < 0.25f)
            return 0;
        if (std::fabs(index - static_cast<float>(last)) < 0.25f)
            return last;
        return std::nullopt;
    };
    const std::optional<int> ix = snap((x - corner.x) / spacing.x);
    const std::optional<int> iz = snap((z - corner.z) / spacing.z);
    if (!ix || !iz)
        return std::nullopt;
    return std::pair{*ix, *iz};
}

/// A seam's end sample is also a corner of the tiles across the other border. Averaging each
/// seam on its own would leave those corners apart (and dependent on the order of the seams);
/// giving every terrain with a corner there the mean of them keeps the sum, so the corner ends
/// at the mean of all its tiles whichever seam closed it. A corner too far from the seam's own
/// (`maxDifference` or more) belongs to a tile that does not fit, and is left alone.
void CloseCorner(const engine::Terrain& terrain1, const engine::Terrain& terrain2, int x1, int y1,
                 float maxDifference)
{
    const engine::Vector3 origin = terrain1.Position();
    const engine::Vector3 spacing = terrain1.Grid().Spacing();
    const float x = origin.x + static_cast<float>(x1) * spacing.x;
    const float z = origin.z + static_cast<float>(y1) * spacing.z;
    if (!CornerAt(terrain1, x, z) || !CornerAt(terrain2, x, z))
        return;
    struct Member
    {
        engine::Terrain* terrain;
        int x, z;
    };
    const float seamCorner = terrain1.Grid().GetHeight(x1, y1);
    std::vector<Member> members;
    double sum = 0.0;
    for (engine::Terrain* terrain : terrain1.GetEngine().Live<engine::Terrain>())
        if (terrain->Resolution() == terrain1.Resolution())
            if (const auto at = CornerAt(*terrain, x, z))
            {
                const float h = terrain->Grid().GetHeight(at->first, at->second);
                if (std::fabs(h - seamCorner) >= maxDifference)
                    continue;
                members.push_back({terrain, at->first, at->second});
                sum += h;
            }
    if (members.size() < 2)
        return;
    engine::HeightBlock mean{1, 1, {static_cast<float>(sum / static_cast<double>(members.size()))}};
    for (const Member& m : members)
        m.terrain->WriteHeightBlock(m.x, m.z, mean);
}
} // namespace

bool TerrainHelper::AverageHeightPixels(engine::Terrain* terrain1, engine::Terrain* terrain2,
                                        int terrain1XBase, int terrain1YBase, int terrain2XBase,
                                        int terrain2YBase, int seamWidth, int seamHeight,
                                        float terrain1Weight, float terrain2Weight, bool applyTo1,
                                        bool applyTo2, float maxDifference)
{
    if (!terrain1 || !terrain2)
        return false;
    engine::HeightBlock block =
        terrain1->ReadHeightBlock(terrain1XBase, terrain1YBase, seamWidth, seamHeight);
    const engine::HeightBlock other =
        terrain2->ReadHeightBlock(terrain2XBase, terrain2YBase, seamWidth, seamHeight);
    const float totalWeight = terrain1Weight + terrain2Weight;
    // Weights that sum to nothing would write no heights but not-a-number.
    if (block.height == 0 || other.height == 0 || !std::isfinite(totalWeight) || totalWeight == 0.0f)
        return false;
    bool close = false;
    for (std::size_t i = 0; i < block.values.size(); ++i)
    {
        const float h1 = block.values[i], h2 = other.values[i];
        close = close || std::fabs(h1 - h2) < maxDifference;
        block.values[i] = (h1 * terrain1Weight + h2 * terrain2Weight) / totalWeight;
    }
    if (!close)
        return false;
    if (applyTo1)
        terrain1->WriteHeightBlock(terrain1XBase, terrain1YBase, block);
    if (applyTo2)
        terrain2->WriteHeightBlock(terrain2XBase, terrain2YBase, block);
    return true;
}

void TerrainHelper::StitchTerrainHeightmaps(engine::Terrain* terrain1, engine::Terrain* terrain2,
                                            int extraSeamSize, float maxDifference)
{
    if (!terrain1 || !terrain2 || terrain1 == terrain2)
        return;
    const Seam seam = FindSeam(*terrain1, *terrain2);
    if (!AverageHeightPixels(terrain1, terrain2, seam.x1, seam.y1, seam.x2, seam.y2, seam.width, seam.height,
                             1.0f, 1.0f, true, true, maxDifference))
        return;
    CloseCorner(*terrain1, *terrain2, seam.x1, seam.y1, maxDifference);
    CloseCorner(*terrain1, *terrain2, seam.x1 + seam.width - 1, seam.y1 + seam.height - 1, maxDifference);

    const int n = extraSeamSize;
    for (int i = 1; i <= n; ++i)
    {
        const float innerWeight = static_cast<float>(i) / static_cast<float>(n);
        const float seamWeight = static_cast<float>(n - i) / static_cast<float>(n);
        // With no weight on the seam the inner strip keeps its heights exactly (the last strip,
        // and the only one of the streamed world's single extra strip): nothing to read or write.
        if (seamWeight == 0.0f)
            continue;
        int dx = 0, dy = 0;
        InwardStep(seam.side, i, 1, dx, dy);
        AverageHeightPixels(terrain1, terrain1, seam.x1 + dx, seam.y1 + dy, seam.x1, seam.y1, seam.width,
                            seam.height, innerWeight, seamWeight, true, false, 1.0f);
        InwardStep(seam.side, i, -1, dx, dy);
        AverageHeightPixels(terrain2, terrain2, seam.x2 + dx, seam.y2 + dy, seam.x2, seam.y2, seam.width,
                            seam.height, innerWeight, seamWeight, true, false, 1.0f);
    }
}

} // namespace Veldra
