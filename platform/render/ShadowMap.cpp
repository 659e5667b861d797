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
    gl.GenTextures(1, &map->m_depthTexture);
    gl.BindTexture(GL_TEXTURE_2D, map->m_depthTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, tileSize * map->m_cascades, tileSize, 0,
                  GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a comparison gives four compared texels blended: soft edges for free.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.GenFramebuffers(1, &map->m_framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, map->m_framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map->m_depthTexture, 0);
    gl.DrawBuffer(GL_NONE);
    gl.ReadBuffer(GL_NONE);
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE || gl.GetError() != GL_NO_ERROR)
    {
        Log::Error("Shadow map of " + std::to_string(tileSize) + " texels could not be created");
        return nullptr;
    }
    return map;
}

ShadowMap::~ShadowMap()
{
    if (m_framebuffer != 0)
        m_gl->DeleteFramebuffers(1, &m_framebuffer);
    if (m_depthTexture != 0)
        m_gl->DeleteTextures(1, &m_depthTexture);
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
        const float texel = 2.0f * radius / static_cast<float>(m_tileSize);
        m_texelSize[index] = texel;
        Vector3 c = turn.TransformPoint(centre);
        c.x = std::floor(c.x / texel) * texel;
        c.y = std::floor(c.y / texel) * texel;
        const Matrix4 projection =
            Matrix4::Orthographic(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                  -(c.z + radius + CasterReach), -(c.z - radius));
        m_lightViewProjection[index] = projection * turn;
        // Clip space to this tile's texture coordinates and depth in 0..1.
        Matrix4 toTexture;
        toTexture.At(0, 0) = 0.5f * tileShare;
        toTexture.At(0, 3) = (0.5f + static_cast<float>(i)) * tileShare;
        toTexture.At(1, 1) = 0.5f;
        toTexture.At(1, 3) = 0.5f;
        toTexture.At(2, 2) = 0.5f;
        toTexture.At(2, 3) = 0.5f;
        m_textureMatrix[index] = toTexture * m_lightViewProjection[index];
        sliceStart = sliceEnd;
    }
}

bool ShadowMap::Unchanged(std::vector<std::uint32_t>& inputs)
{
    const bool same = !m_drawnFrom.empty() && inputs == m_drawnFrom;
    std::swap(inputs, m_drawnFrom);
    return same;
}

void ShadowMap::BeginCascade(int index) const
{
    const GlFunctions& gl = *m_gl;
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.Viewport(index * m_tileSize, 0, m_tileSize, m_tileSize);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(index * m_tileSize, 0, m_tileSize, m_tileSize);
    gl.DepthMask(GL_TRUE);
    gl.ClearDepth(1.0);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    gl.Disable(GL_SCISSOR_TEST);
}

} // namespace engine
