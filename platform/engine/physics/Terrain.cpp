/*
 * Holds a terrain's heights and surface data and tells readers about changes through two counters,
 * one for the heights and one for the surface. Whole-grid edits go through MarkChanged, which
 * rebuilds the height-field collider and voids the block history; block writes refresh the
 * collider in place and are logged so that a reader can patch its copy. The grid stays in local
 * space, so world queries subtract the node's position first. The hole mask has one cell between
 * neighbouring samples and must be refitted whenever the resolution changes.
 */
#include "platform/engine/physics/Terrain.h"

#include "platform/engine/LargeBuffer.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/HeightFieldCollider.h"

#include <algorithm>
#include <utility>

namespace engine
{

void Terrain::SetGrid(HeightGrid grid)
{
    m_grid = std::move(grid);
    // World queries already subtract the node's position, so an offset kept in the grid would
    // break its local space.
    m_grid.SetPosition({});
    FitHolesToGrid();
    MarkChanged();
}

void Terrain::FitHolesToGrid()
{
    const std::size_t cells = static_cast<std::size_t>(HolesResolution()) * HolesResolution();
    // A mask that already has the right cell count is kept with its holes; otherwise it is
    // refilled as all ground. A grid of 5 samples per side needs 4 * 4 = 16 cells.
    if (m_surface.solid.size() != cells)
        AssignLarge(m_surface.solid, cells, std::uint8_t{1});
}

bool Terrain::SetHeightmapResolution(int resolution, std::vector<float> heights)
{
    if (resolution < 2)
        return false;
    if (heights.empty())
        ReplaceHeightmap(resolution);
    else
    {
        m_grid = HeightGrid::FromHeights(resolution, m_grid.Size(), std::move(heights));
        // Emptying the mask first forces the refill even when the resolution stays the same, so
        // old holes do not survive.
        m_surface.solid.clear();
        FitHolesToGrid();
    }
    MarkChanged();
    Flush();
    return true;
}

Terrain::ReplacedHeightmap Terrain::ReplaceHeightmap(int resolution)
{
    ReplacedHeightmap old;
    if (resolution < 2)
        return old;
    // The old grid and mask move out whole: nothing is copied.
    old.grid = std::exchange(m_grid, HeightGrid());
    old.solid = std::move(m_surface.solid);
    // A moved-from vector has unspecified contents, so it is cleared before FitHolesToGrid
    // compares its size.
    m_surface.solid.clear();
    // The world size must come from the old grid, since m_grid was just emptied.
    m_grid = HeightGrid(resolution, old.grid.Size());
    FitHolesToGrid();
    return old;
}

int Terrain::HolesResolution() const
{
    // An empty grid gives 0 rather than a negative count.
    return Resolution() > 1 ? Resolution() - 1 : 0;
}

bool Terrain::IsSolid(int x, int z) const
{
    const int n = HolesResolution();
    if (x < 0 || z < 0 || x >= n || z >= n)
        return true;
    return m_surface.solid[static_cast<std::size_t>(z) * n + x] != 0;
}

namespace
{
/// A map of `resolution` squared texels with all weight on its first channel when `first`.
SplatMap FreshSplatMap(int resolution, bool first)
{
    SplatMap map;
    map.resolution = resolution;
    AssignLarge(map.weights, static_cast<std::size_t>(resolution) * resolution,
                {first ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f});
    return map;
}
} // namespace

void Terrain::SetLayers(std::vector<TerrainLayer> layers)
{
    m_surface.layers = std::move(layers);
    // Layers need maps of at least one texel, so an unset resolution falls back to 16.
    if (m_surface.splatResolution < 1)
        m_surface.splatResolution = 16;
    SetSplatResolution(m_surface.splatResolution);
}

bool Terrain::SetSplatResolution(int resolution)
{
    if (resolution < 1)
        return false;
    m_surface.splatResolution = resolution;
    // Each map carries four layer weights, so the count rounds up: 5 layers give (5 + 3) / 4 = 2
    // maps, and no layers give none.
    const std::size_t maps = (m_surface.layers.size() + 3) / 4;
    m_surface.splatMaps.clear();
    for (std::size_t i = 0; i < maps; ++i)
        m_surface.splatMaps.push_back(FreshSplatMap(resolution, i == 0));
    Flush();
    return true;
}

void Terrain::SetDetailResolution(int resolution, int resolutionPerPatch)
{
    m_surface.detailResolution = std::max(0, resolution);
    m_surface.detailResolutionPerPatch = std::clamp(resolutionPerPatch, 8, 128);
    const std::size_t texels =
        static_cast<std::size_t>(m_surface.detailResolution) * m_surface.detailResolution;
    // Resizing discards the painted densities of every layer; nothing is resampled.
    for (DetailLayer& layer : m_surface.details)
        layer.densities.assign(texels, 0);
    Flush();
}

void Terrain::SetDetailPrototypes(const std::vector<std::string>& prototypes)
{
    m_surface.details.clear();
    for (const std::string& prototype : prototypes)
        m_surface.details.push_back({prototype, {}});
    // Called with the current values just to size the new, empty density grids and to flush.
    SetDetailResolution(m_surface.detailResolution, m_surface.detailResolutionPerPatch);
}

bool Terrain::WriteDetailLayer(int layer, std::vector<int> densities)
{
    const std::size_t texels =
        static_cast<std::size_t>(m_surface.detailResolution) * m_surface.detailResolution;
    if (layer < 0 || layer >= static_cast<int>(m_surface.details.size()) || densities.size() != texels)
    {
        Log::Warning("Terrain::WriteDetailLayer: layer " + std::to_string(layer) + " with " +
                     std::to_string(densities.size()) +
                     " densities does not fit the detail grid; nothing written");
        return false;
    }
    m_surface.details[static_cast<std::size_t>(layer)].densities = std::move(densities);
    Flush();
    return true;
}

void Terrain::SetTreeInstances(std::vector<TreeInstance> trees, bool snapToHeightmap)
{
    if (snapToHeightmap && Resolution() >= 2)
    {
        // Tree positions are fractions of the terrain size, so x and z are scaled to metres for
        // sampling and the height is divided back: 30 m on a 100 m range is stored as 0.3. The
        // lower bound avoids dividing by zero on a terrain without height range.
        const Vector3 size = Size();
        for (TreeInstance& tree : trees)
            tree.position.y = m_grid.SampleHeight(tree.position.x * size.x, tree.position.z * size.z) /
                              std::max(size.y, 1e-6f);
    }
    m_surface.trees = std::move(trees);
    Flush();
}

void Terrain::MarkChanged()
{
    ++m_revision;
    // Readers whose copy is older than this revision must start over, which is why the block
    // history can be dropped.
    m_wholeRevision = m_revision;
    m_changes.clear();
    if (auto* collider = Object().GetComponent<HeightFieldCollider>())
        collider->Rebuild();
}

HeightBlock Terrain::ReadHeightBlock(int x, int z, int width, int height) const
{
    return m_grid.ReadBlock(x, z, width, height);
}

void Terrain::WriteHeightBlock(int x, int z, const HeightBlock& block)
{
    if (!m_grid.WriteBlock(x, z, block))
        return;
    // Reached only when the write changed something, so each revision made here has exactly one
    // entry in m_changes; ChangesSince relies on that.
    ++m_revision;
    constexpr std::size_t kRemembered = 32;
    if (m_changes.size() == kRemembered)
        m_changes.erase(m_changes.begin());
    m_changes.push_back({m_revision, x, z, block.width, block.height});
    if (auto* collider = Object().GetComponent<HeightFieldCollider>())
        collider->RefreshHeights(x, z, block.width, block.height);
}

// After 40 block writes on a fresh terrain the revision is 41 and entries 10 to 41 remain. A
// reader at 9 gets all 32, while a reader at 8 gets false because change 9 is gone. front() is
// reached only when a block write followed the last whole change, so the list is not empty there.
bool Terrain::ChangesSince(std::uint64_t revision, std::vector<HeightChange>& changes) const
{
    changes.clear();
    // Every revision after `revision` must be one of the remembered block writes.
    if (revision < m_wholeRevision || (revision < m_revision && m_changes.front().revision > revision + 1))
        return false;
    for (const HeightChange& change : m_changes)
        if (change.revision > revision)
            changes.push_back(change);
    return true;
}

void Terrain::SetNeighbours(Terrain* left, Terrain* top, Terrain* right, Terrain* bottom)
{
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

Vector3 Terrain::Position() const
{
    return Node().Position();
}

// Copies all the heights, so for single points the Sample methods are much cheaper.
HeightGrid Terrain::WorldGrid() const
{
    HeightGrid placed = m_grid;
    placed.SetPosition(Position());
    return placed;
}

bool Terrain::Contains(float worldX, float worldZ) const
{
    const Vector3 corner = Position();
    return m_grid.Contains(worldX - corner.x, worldZ - corner.z);
}

float Terrain::SampleHeight(float worldX, float worldZ) const
{
    const Vector3 corner = Position();
    // The grid's height is relative to its corner, so the node's y is added to make it absolute.
    return corner.y + m_grid.SampleHeight(worldX - corner.x, worldZ - corner.z);
}

Vector3 Terrain::SampleNormal(float worldX, float worldZ) const
{
    const Vector3 corner = Position();
    // Only the position is shifted: a terrain is never rotated or scaled, so the local normal is
    // also the world normal.
    return m_grid.SampleNormal(worldX - corner.x, worldZ - corner.z);
}

} // namespace engine
