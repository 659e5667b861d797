#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/physics/HeightGrid.h"

#include <cstdint>

namespace engine
{

/// Draws a height grid as a lit terrain surface of one colour. The grid's own position places it;
/// the object's node is not applied (a terrain is never rotated or scaled).
///
/// The renderer keeps a mesh of the grid and rebuilds it when the revision changes: after editing
/// heights through MutableGrid(), call MarkChanged().
class HeightGridShape : public Component
{
public:
    /// Per-frame code lists the enabled ones through Engine::Live<HeightGridShape>().
    using LiveKind = HeightGridShape;
    const HeightGrid& Grid() const { return m_grid; }
    /// Replaces the grid (and marks it changed).
    void SetGrid(HeightGrid grid)
    {
        m_grid = std::move(grid);
        MarkChanged();
    }
    /// The grid for editing in place; call MarkChanged() afterwards so the picture follows.
    HeightGrid& MutableGrid() { return m_grid; }
    void MarkChanged() { ++m_revision; }
    /// Grows with every change of the heights or the resolution.
    std::uint64_t Revision() const { return m_revision; }

    /// The colour terrains are drawn in unless told otherwise.
    static constexpr Color DefaultColor{0.36f, 0.45f, 0.25f, 1.0f};

    /// Surface colour.
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

private:
    HeightGrid m_grid;
    Color m_color = DefaultColor;
    std::uint64_t m_revision = 1;
};

} // namespace engine
