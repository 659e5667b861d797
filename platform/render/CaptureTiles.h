#pragma once

#include "platform/render/Matrix4.h"

#include <vector>

namespace engine
{

/// One piece of a picture drawn in pieces: where it lies in the whole picture and the matrix that
/// narrows the whole view's projection down to it.
struct CaptureTile
{
    int x = 0;      ///< first column in the whole picture
    int top = 0;    ///< first row in the whole picture, counted from the top
    int width = 0;  ///< pixels
    int height = 0; ///< pixels
    /// Maps the whole view's clip space onto this piece's (applied after the projection).
    Matrix4 crop;
};

/// Cuts a picture too large for the driver into pieces it can draw: a camera picture of any size
/// is drawn piece by piece with the same projection, so the pieces join without a seam.
class CaptureTiles
{
public:
    CaptureTiles() = delete;

    /// The pieces, row by row from the top, none wider or taller than `maxTile` pixels; one piece
    /// when the picture fits.
    static std::vector<CaptureTile> Split(int width, int height, int maxTile);
};

} // namespace engine
