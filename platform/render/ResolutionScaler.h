#pragma once

namespace engine
{

/// Chooses the fraction of the window's width and height the scene is drawn at, from how long
/// frames take against their budget: down quickly when frames run over, back up slowly when they
/// have time to spare, so the picture does not pump. Plain arithmetic; the renderer feeds it.
class ResolutionScaler
{
public:
    /// Scale for the next frame after one that took `frameSeconds` of a `budgetSeconds` budget,
    /// never below `minimum` (0.25..1) nor above 1.
    float Update(double frameSeconds, double budgetSeconds, float minimum);
    float Scale() const { return m_scale; }
    /// Back to full size (when dynamic resolution is switched off).
    void Reset() { m_scale = 1.0f; m_slowFrames = m_fastFrames = 0; }

private:
    float m_scale = 1.0f;
    int m_slowFrames = 0; ///< frames in a row over the budget
    int m_fastFrames = 0; ///< frames in a row well inside it
};

} // namespace engine
