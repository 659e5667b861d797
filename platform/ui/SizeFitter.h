#pragma once

#include "platform/engine/Component.h"

namespace engine::ui
{

/// What a size fitter sizes its object to along one axis.
enum class FitMode
{
    Unconstrained, ///< leaves the size alone
    MinSize,       ///< the minimum size the object's layout asks for
    PreferredSize, ///< the preferred size the object's layout asks for
};

/// Sizes its own object to what its layout asks for (for example a scroll view's content that
/// grows with its rows). Runs with the layout (see LayoutGroup and LayoutSolver).
class SizeFitter : public Component
{
public:
    FitMode HorizontalFit() const { return m_horizontalFit; }
    void SetHorizontalFit(FitMode mode) { m_horizontalFit = mode; }
    FitMode VerticalFit() const { return m_verticalFit; }
    void SetVerticalFit(FitMode mode) { m_verticalFit = mode; }

    /// Sizes the object along an axis (0 width, 1 height) now.
    void Fit(int axis);

protected:
    void OnAfterFrame() override;

private:
    FitMode m_horizontalFit = FitMode::Unconstrained;
    FitMode m_verticalFit = FitMode::Unconstrained;
};

} // namespace engine::ui
