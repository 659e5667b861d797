/*
 * Keeps both sides of a render texture within 1..MaxSize, with construction and later resizes
 * sharing one clamp.
 */
#include "platform/engine/render/RenderTexture.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <string>

namespace engine
{

RenderTexture::RenderTexture(int width, int height, bool highDynamicRange)
    : m_highDynamicRange(highDynamicRange)
{
    SetSize(width, height);
}

void RenderTexture::SetSize(int width, int height)
{
    const int w = std::clamp(width, 1, MaxSize);
    const int h = std::clamp(height, 1, MaxSize);
    // One warning covers both sides, so 0 x 20000 is reported once and stored as 1 x 16384.
    if (w != width || h != height)
        Log::Warning("Render texture size " + std::to_string(width) + " x " + std::to_string(height) +
                     " is outside 1.." + std::to_string(MaxSize) + "; using " + std::to_string(w) + " x " +
                     std::to_string(h));
    m_width = w;
    m_height = h;
}

} // namespace engine
