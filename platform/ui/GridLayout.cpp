/*
 * Sizes and places children in a grid of equal cells, one axis at a time. Measure reports the room
 * the grid needs and Arrange positions the children; both take the column count from ColumnCount,
 * except when measuring the width of a flexible grid. A flexible column count depends on the
 * object's current width, so the width must be settled before heights are measured or children
 * arranged.
 */
#include "platform/ui/GridLayout.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/LayoutSolver.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{

namespace
{
// Rounds up for a non-negative a and a positive b: 7 children in 3 columns give (7 + 2) / 3 = 3
// rows.
int CeilDiv(int a, int b)
{
    return (a + b - 1) / b;
}
float Along(Vector2 v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
float Span(int cells, float cell, float spacing)
{
    return cells > 0 ? cells * cell + (cells - 1) * spacing : 0.0f;
}
} // namespace

int GridLayout::ColumnCount(int childCount) const
{
    switch (m_constraint)
    {
    case GridConstraint::FixedColumnCount:
        return m_constraintCount;
    case GridConstraint::FixedRowCount:
        return std::max(1, CeilDiv(childCount, m_constraintCount));
    case GridConstraint::Flexible:
        break;
    }
    const float width = LayoutSolver::CurrentSize(Object(), 0) - Padding().left - Padding().right;
    // The last column has no spacing after it, so the division below adds one spacing to the
    // width: cells of 100 with spacing 10 in 320 units give 330 / 110 = 3 columns.
    const float step = m_cellSize.x + m_spacing.x;
    // A small allowance keeps rounding from dropping a column that exactly fits.
    const int fit = step > 0.0f ? static_cast<int>(std::floor((width + m_spacing.x + 0.001f) / step)) : 1;
    return std::clamp(fit, 1, std::max(1, childCount));
}

LayoutSizes GridLayout::Measure(int axis) const
{
    const int n = static_cast<int>(LayoutChildren().size());
    const float padding = axis == 0 ? Padding().left + Padding().right : Padding().top + Padding().bottom;
    if (axis == 0)
    {
        // A flexible grid's width is measured without reading the current width: one column is the
        // minimum, and a roughly square block is preferred, such as 4 columns for 10 children.
        int minColumns = 1, preferredColumns = 1;
        if (m_constraint == GridConstraint::Flexible)
            preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
        else
            minColumns = preferredColumns = ColumnCount(n);
        return {padding + Span(minColumns, m_cellSize.x, m_spacing.x),
                padding + Span(preferredColumns, m_cellSize.x, m_spacing.x), 0.0f};
    }
    const int rows = n > 0 ? CeilDiv(n, ColumnCount(n)) : 0;
    const float height = padding + Span(rows, m_cellSize.y, m_spacing.y);
    return {height, height, 0.0f};
}

void GridLayout::Arrange(int axis)
{
    const std::vector<SceneObject*> children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0)
        return;
    const int columns = ColumnCount(n);
    const int rows = CeilDiv(n, columns);
    // With fewer children than columns, only the occupied cells count, so the alignment moves the
    // visible block.
    const int cellsAlong = axis == 0 ? std::min(columns, n) : rows;
    const float cell = Along(m_cellSize, axis);
    const float spacing = Along(m_spacing, axis);
    const float inner = LayoutSolver::CurrentSize(Object(), axis) -
                        (axis == 0 ? Padding().left + Padding().right : Padding().top + Padding().bottom);
    const float start = (axis == 0 ? Padding().left : Padding().top) +
                        (inner - Span(cellsAlong, cell, spacing)) * AlignmentFraction(axis);
    for (int i = 0; i < n; ++i)
    {
        // With 3 columns, child 4 lands in column 1 of row 1, both counted from 0.
        const int index = axis == 0 ? i % columns : i / columns;
        LayoutSolver::PlaceAlongAxis(*children[static_cast<std::size_t>(i)], axis,
                                     start + index * (cell + spacing), cell);
    }
}

} // namespace engine::ui
