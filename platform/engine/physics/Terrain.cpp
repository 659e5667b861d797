#include "platform/engine/physics/Terrain.h"

#include "platform/engine/SceneNode.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/HeightFieldCollider.h"

namespace engine
{

void Terrain::SetGrid(HeightGrid grid)
{
    m_grid = std::move(grid);
    m_grid.SetPosition({});
    MarkChanged();
}

void Terrain::MarkChanged()
{
    ++m_revision;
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
    ++m_revision;
    constexpr std::size_t kRemembered = 32;
    if (m_changes.size() == kRemembered)
        m_changes.erase(m_changes.begin());
    m_changes.push_back({m_revision, x, z, block.width, block.height});
    if (auto* collider = Object().GetComponent<HeightFieldCollider>())
        collider->RefreshHeights(x, z, block.width, block.height);
}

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
    return corner.y + m_grid.SampleHeight(worldX - corner.x, worldZ - corner.z);
}

Vector3 Terrain::SampleNormal(float worldX, float worldZ) const
{
    const Vector3 corner = Position();
    return m_grid.SampleNormal(worldX - corner.x, worldZ - corner.z);
}

} // namespace engine
