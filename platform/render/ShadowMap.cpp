#include "platform/render/ShadowMap.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine
{
namespace
{
// How far behind a slice, towards the light, casters are still drawn: hills cast long shadows.
constexpr float CasterReach = 400.0f;
// Mix of logarithmic (1) and even (0) slice ends: near slices small, far ones not too coarse.
constexpr float SplitBlend = 0.75f;
// Steps a slice's tile moves in across its own width as the eye moves (a divisor of every tile size).
constexpr int StepsAcross = 16;
// Steps of room the tile has round the slice's sphere: one for the half step either way the
// sphere's centre may lie off the step grid, and half a step more, so a tile held at its last
// place one frame longer still covers its slice.
constexpr float StepsSpare = 1.5f;

float SliceEnd(int index, int count, float nearPlane, float distance)
{
    const float t = static_cast<float>(index + 1) / static_cast<float>(count);
    const float logarithmic = nearPlane * std::pow(distance / nearPlane, t);
    const float even = nearPlane + (distance - nearPlane) * t;
    return SplitBlend * logarithmic + (1.0f - SplitBlend) * even;
}
} // namespace

std::unique_ptr<ShadowMap> ShadowMap::Create(const GlFunctions& gl, int tileSize, int cascades)
{
    std::unique_ptr<ShadowMap> map(new ShadowMap(gl));
    map->m_tileSize = tileSize;
    map->m_cascades = std::clamp(cascades, 1, MaxCascades);
    while (gl.GetError() != GL_NO_ERROR)
    {
    }
    const int width = tileSize * map->m_cascades;
    bool made = map->MakeTarget(width, tileSize, true, map->m_depthTexture, map->m_framebuffer);
    for (std::size_t i = 0; made && i < static_cast<std::size_t>(map->m_cascades); ++i)
        made = map->MakeTarget(tileSize, tileSize, false, map->m_groundTextures[i],
                               map->m_groundFramebuffers[i]);
    if (made)
        made = map->MakeTarget(tileSize, tileSize, false, map->m_partsTexture, map->m_partsFramebuffer);
    if (!made || gl.GetError() != GL_NO_ERROR)
    {
        Log::Error("Shadow map of " + std::to_string(tileSize) + " texels could not be created");
        return nullptr;
    }
    return map;
}

bool ShadowMap::MakeTarget(int width, int height, bool compared, GLuint& texture, GLuint& framebuffer) const
{
    const GlFunctions& gl = *m_gl;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                  GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a comparison gives four compared texels blended: soft edges for free.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, compared ? GL_LINEAR : GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, compared ? GL_LINEAR : GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (compared)
    {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    gl.DrawBuffer(GL_NONE);
    gl.ReadBuffer(GL_NONE);
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

ShadowMap::~ShadowMap()
{
    const auto drop = [this](GLuint framebuffer, GLuint texture)
    {
        if (framebuffer != 0)
            m_gl->DeleteFramebuffers(1, &framebuffer);
        if (texture != 0)
            m_gl->DeleteTextures(1, &texture);
    };
    drop(m_framebuffer, m_depthTexture);
    for (std::size_t i = 0; i < MaxCascades; ++i)
        drop(m_groundFramebuffers[i], m_groundTextures[i]);
    drop(m_partsFramebuffer, m_partsTexture);
}

void ShadowMap::Fit(const Eye& eye, float distance, Vector3 direction)
{
    const Matrix4 turn = Matrix4::ViewAlong({}, direction);
    const float tileShare = 1.0f / static_cast<float>(m_cascades);
    float sliceStart = eye.nearPlane;
    for (int i = 0; i < m_cascades; ++i)
    {
        const auto index = static_cast<std::size_t>(i);
        const float sliceEnd = SliceEnd(i, m_cascades, eye.nearPlane, distance);
        m_ends[index] = sliceEnd;
        // The slice's bounding sphere: its size does not change as the eye turns, so neither does
        // the texel size.
        const float halfHeight = sliceEnd * eye.tanHalfFovY;
        const float halfWidth = halfHeight * eye.aspect;
        const float middle = 0.5f * (sliceStart + sliceEnd);
        const Vector3 centre = eye.position + eye.forward * middle;
        const Vector3 farCorner =
            eye.position + eye.forward * sliceEnd + eye.right * halfWidth + eye.up * halfHeight;
        const float radius = std::ceil(Vector3::Distance(centre, farCorner));
        // The tile moves in steps of a sixteenth of its width (whole texels), not every texel,
        // and is that much wider than the slice's sphere (with half a step more) so the sphere
        // stays inside between steps: a moving eye makes the ground's tiles be drawn again once per
        // step, not every frame.
        const float half = radius / (1.0f - StepsSpare / static_cast<float>(StepsAcross));
        const float texel = 2.0f * half / static_cast<float>(m_tileSize);
        const float step = 2.0f * half / static_cast<float>(StepsAcross);
        const Vector3 exact = turn.TransformPoint(centre);
        m_slices[index] = {exact, radius};
        // In every direction, depth too: a slice that follows the eye in steps draws the same
        // picture until it steps, so still casters' tiles can be kept.
        const Vector3 c{std::round(exact.x / step) * step, std::round(exact.y / step) * step,
                        std::round(exact.z / step) * step};
        const Matrix4 projection = Matrix4::Orthographic(c.x - half, c.x + half, c.y - half, c.y + half,
                                                         -(c.z + half + texel + CasterReach), -(c.z - half));
        Placement& placed = m_placed[index];
        m_previous[index] = placed;
        placed.lightViewProjection = projection * turn;
        placed.centre = c;
        placed.direction = direction;
        placed.half = half;
        placed.texel = texel;
        // Clip space to this tile's texture coordinates and depth in 0..1.
        Matrix4 toTexture;
        toTexture.At(0, 0) = 0.5f * tileShare;
        toTexture.At(0, 3) = (0.5f + static_cast<float>(i)) * tileShare;
        toTexture.At(1, 1) = 0.5f;
        toTexture.At(1, 3) = 0.5f;
        toTexture.At(2, 2) = 0.5f;
        toTexture.At(2, 3) = 0.5f;
        placed.textureMatrix = toTexture * placed.lightViewProjection;
        sliceStart = sliceEnd;
    }
}

bool ShadowMap::Hold(int index)
{
    const auto i = static_cast<std::size_t>(index);
    const Placement& earlier = m_previous[i];
    const Sphere& slice = m_slices[i];
    // The same light and size of box; the box reaches past the sphere in every direction.
    const bool same = earlier.half > 0.0f && earlier.half == m_placed[i].half &&
                      earlier.direction.x == m_placed[i].direction.x &&
                      earlier.direction.y == m_placed[i].direction.y &&
                      earlier.direction.z == m_placed[i].direction.z;
    const Vector3 off = slice.centre - earlier.centre;
    const float room = earlier.half - slice.radius;
    if (!same || std::abs(off.x) > room || std::abs(off.y) > room || std::abs(off.z) > room)
        return false;
    m_placed[i] = earlier;
    m_groundFrom[i].drawn = false;
    return true;
}

bool ShadowMap::HoldForParts()
{
    const int index = PartedCascade();
    const auto i = static_cast<std::size_t>(index);
    // GroundUnchanged has just kept the inputs of the ground as it is now.
    const std::vector<std::uint32_t>& wanted = m_groundFrom[i].inputs;
    const bool goingOn = m_partsInputs.drawn && m_partsInputs.inputs == wanted;
    const Placement fresh = m_placed[i];
    if (!Hold(index))
    {
        DropGroundParts();
        return false;
    }
    if (!goingOn)
    {
        m_partsInputs.inputs = wanted;
        m_partsInputs.drawn = true;
        m_partsPlaced = fresh;
        m_partsDone = 0;
    }
    return true;
}

void ShadowMap::BeginGroundPart() const
{
    const GlFunctions& gl = *m_gl;
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_partsFramebuffer);
    gl.Viewport(0, 0, m_tileSize, m_tileSize);
    gl.DepthMask(GL_TRUE);
    if (m_partsDone == 0)
    {
        gl.Disable(GL_SCISSOR_TEST);
        gl.ClearDepth(1.0);
        gl.Clear(GL_DEPTH_BUFFER_BIT);
    }
    const int y0 = m_partsDone * m_tileSize / GroundParts;
    const int y1 = (m_partsDone + 1) * m_tileSize / GroundParts;
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(0, y0, m_tileSize, y1 - y0);
}

void ShadowMap::EndGroundPart()
{
    m_gl->Disable(GL_SCISSOR_TEST); // copies between targets are cut by it too
    ++m_partsDone;
}

bool ShadowMap::TakeUpGroundParts()
{
    if (!m_partsInputs.drawn || m_partsDone < GroundParts)
        return false;
    const auto i = static_cast<std::size_t>(PartedCascade());
    std::swap(m_groundTextures[i], m_partsTexture);
    std::swap(m_groundFramebuffers[i], m_partsFramebuffer);
    m_placed[i] = m_partsPlaced;
    std::swap(m_groundFrom[i].inputs, m_partsInputs.inputs);
    m_groundFrom[i].drawn = true;
    DropGroundParts();
    m_partsDone = 0;
    return true;
}

bool ShadowMap::DrawnFrom::Unchanged(std::vector<std::uint32_t>& next)
{
    const bool same = drawn && next == inputs;
    std::swap(next, inputs);
    drawn = true;
    return same;
}

void ShadowMap::BeginGround(int index) const
{
    const GlFunctions& gl = *m_gl;
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_groundFramebuffers[static_cast<std::size_t>(index)]);
    gl.Viewport(0, 0, m_tileSize, m_tileSize);
    gl.Disable(GL_SCISSOR_TEST);
    gl.DepthMask(GL_TRUE);
    gl.ClearDepth(1.0);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::TexelRect::Include(const TexelRect& other)
{
    if (other.Empty())
        return;
    if (Empty())
    {
        *this = other;
        return;
    }
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
}

ShadowMap::TexelRect ShadowMap::Footprint(int index, Vector3 lo, Vector3 hi) const
{
    const Matrix4& toClip = LightViewProjection(index);
    float xMin = 1.0f, yMin = 1.0f, xMax = -1.0f, yMax = -1.0f;
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        const Vector3 clip = toClip.TransformPoint(p);
        xMin = std::min(xMin, clip.x);
        yMin = std::min(yMin, clip.y);
        xMax = std::max(xMax, clip.x);
        yMax = std::max(yMax, clip.y);
    }
    // Two texels more each way: filtered lookups and the depth offset reach past the outline.
    const float half = 0.5f * static_cast<float>(m_tileSize);
    const auto texel = [&](float clip, float pad)
    { return std::clamp(static_cast<int>(std::floor((clip + 1.0f) * half + pad)), 0, m_tileSize); };
    return {texel(xMin, -2.0f), texel(yMin, -2.0f), texel(xMax, 3.0f), texel(yMax, 3.0f)};
}

void ShadowMap::LayGround(int index, const TexelRect& casters, bool whole)
{
    TexelRect& drawn = m_castersDrawn[static_cast<std::size_t>(index)];
    TexelRect copied = whole ? TexelRect{0, 0, m_tileSize, m_tileSize} : drawn;
    drawn = casters;
    if (copied.Empty())
        return;
    const GlFunctions& gl = *m_gl;
    const int offset = index * m_tileSize;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_groundFramebuffers[static_cast<std::size_t>(index)]);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    gl.BlitFramebuffer(copied.x0, copied.y0, copied.x1, copied.y1, offset + copied.x0, copied.y0,
                       offset + copied.x1, copied.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

void ShadowMap::BeginCasters(int index) const
{
    const GlFunctions& gl = *m_gl;
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.Viewport(index * m_tileSize, 0, m_tileSize, m_tileSize);
}

} // namespace engine
