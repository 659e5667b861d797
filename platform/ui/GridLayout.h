#pragma once

#include "platform/ui/LayoutGroup.h"

namespace engine::ui
{

/// How a grid decides its number of columns.
enum class GridConstraint
{
    Flexible,         ///< as many columns as fit the width
    FixedColumnCount, ///< `constraintCount` columns
    FixedRowCount,    ///< `constraintCount` rows, as many columns as needed
};

/// Puts its children into equal cells, filling each row from the left before the next one down.
/// Every child is sized to the cell; the block of cells sits in the room by the alignment.
class GridLayout : public LayoutGroup
{
public:
    /// Canvas units of one cell.
    Vector2 CellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 size) { m_cellSize = size; }
    /// Canvas units between cells, per axis.
    Vector2 Spacing() const { return m_spacing; }
    void SetSpacing(Vector2 spacing) { m_spacing = spacing; }
    /// How the number of columns is chosen.
    GridConstraint Constraint() const { return m_constraint; }
    void SetConstraint(GridConstraint constraint) { m_constraint = constraint; }
    /// Columns or rows for the fixed constraints; at least 1.
    int ConstraintCount() const { return m_constraintCount; }
    void SetConstraintCount(int count) { m_constraintCount = count < 1 ? 1 : count; }

    /// Columns used for `childCount` children in the object's current width.
    int ColumnCount(int childCount) const;

    LayoutSizes Measure(int axis) const override;
    void Arrange(int axis) override;

private:
    Vector2 m_cellSize{100.0f, 100.0f};
    Vector2 m_spacing{0.0f, 0.0f};
    GridConstraint m_constraint = GridConstraint::Flexible;
    int m_constraintCount = 2;
};

} // namespace engine::ui
