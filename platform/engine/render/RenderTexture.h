#pragma once

#include "platform/engine/Handle.h"

namespace engine
{

/// An off-screen picture a camera can draw into instead of the screen: its size and whether it
/// keeps high-dynamic-range colour. Plain data; the renderer keeps the matching GPU picture and
/// recreates it when the size or the range changes.
///
/// Owned by whoever creates it (cameras only refer to it); destroying it detaches it from every
/// camera, which then draws to the screen again.
class RenderTexture final : public Trackable
{
public:
    /// Largest width or height accepted, in pixels.
    static constexpr int MaxSize = 16384;

    /// A width x height texture; sizes outside 1..MaxSize are clamped into it with a warning.
    RenderTexture(int width, int height, bool highDynamicRange = false);

    /// Width in pixels, 1..MaxSize.
    int Width() const { return m_width; }
    /// Height in pixels, 1..MaxSize.
    int Height() const { return m_height; }
    /// Changes the size (clamped as in the constructor).
    void SetSize(int width, int height);
    /// True for 16-bit float colour whose values may exceed 1.
    bool HighDynamicRange() const { return m_highDynamicRange; }
    void SetHighDynamicRange(bool on) { m_highDynamicRange = on; }

private:
    int m_width = 1;
    int m_height = 1;
    bool m_highDynamicRange = false;
};

} // namespace engine
