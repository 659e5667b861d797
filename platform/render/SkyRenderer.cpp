#include "platform/render/SkyRenderer.h"

#include "platform/engine/Log.h"

#include <string>

namespace engine
{
namespace
{
// The far-plane point is affine in the screen position, so it is computed per vertex and
// interpolated; each pixel only divides and normalises.
constexpr const char* VertexSource = R"(#version 330 core
uniform mat4 inverseViewProjection;
out vec4 farPoint;
void main()
{
    // One triangle that covers the viewport: (-1,-1), (3,-1), (-1,3).
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    farPoint = inverseViewProjection * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Built twice, with and without CUBE_MAP: the software rasteriser runs both sides of a branch, and a
// cube-map lookup on every pixel of a gradient sky would cost more than the rest of the frame.
constexpr const char* FragmentBody = R"(
in vec4 farPoint;
uniform vec3 tint;
uniform float exposure;
uniform samplerCube cubeMap;
uniform vec3 skyColor;
uniform vec3 horizonColor;
uniform vec3 groundColor;
uniform float maxValue;
out vec4 fragment;
void main()
{
    vec3 d = normalize(farPoint.xyz / farPoint.w);
#ifdef CUBE_MAP
    vec3 color = texture(cubeMap, d).rgb;
#else
    vec3 color = mix(horizonColor, d.y >= 0.0 ? skyColor : groundColor, sqrt(abs(d.y)));
#endif
    fragment = vec4(min(color * tint * exposure, vec3(maxValue)), 1.0);
}
)";

void SetColor(const GlFunctions& gl, const ShaderProgram& program, const char* name, Color c)
{
    gl.Uniform3f(program.UniformLocation(name), c.r, c.g, c.b);
}
} // namespace

std::unique_ptr<SkyRenderer> SkyRenderer::Create(const GlFunctions& gl)
{
    std::unique_ptr<SkyRenderer> sky(new SkyRenderer(gl));
    const std::string body = FragmentBody;
    sky->m_gradientProgram = ShaderProgram::Create(gl, VertexSource, "#version 330 core\n" + body);
    sky->m_cubeMapProgram =
        ShaderProgram::Create(gl, VertexSource, "#version 330 core\n#define CUBE_MAP 1\n" + body);
    if (!sky->m_gradientProgram || !sky->m_cubeMapProgram)
        return nullptr;
    // Core profiles refuse draws without a vertex array, even one with no attributes.
    gl.GenVertexArrays(1, &sky->m_emptyVertexArray);
    return sky;
}

SkyRenderer::~SkyRenderer()
{
    if (m_cubeMap != 0)
        m_gl->DeleteTextures(1, &m_cubeMap);
    if (m_emptyVertexArray != 0)
        m_gl->DeleteVertexArrays(1, &m_emptyVertexArray);
}

void SkyRenderer::UploadCubeMap(const SkyboxMaterial& material)
{
    if (m_uploadedMaterial == &material && m_uploadedRevision == material.Revision())
        return;
    const GlFunctions& gl = *m_gl;
    if (m_cubeMap == 0)
        gl.GenTextures(1, &m_cubeMap);
    gl.BindTexture(GL_TEXTURE_CUBE_MAP, m_cubeMap);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int face = 0; face < SkyboxMaterial::FaceCount; ++face)
    {
        const Image& source = material.Face(face);
        const bool hdr = source.Format() == PixelFormat::RgbaFloat;
        const Image pixels = source.Converted(hdr ? PixelFormat::RgbaFloat : PixelFormat::Rgba8);
        gl.TexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0,
                      hdr ? GL_RGBA16F : GL_RGBA8, pixels.Width(), pixels.Height(), 0, GL_RGBA,
                      hdr ? GL_FLOAT : GL_UNSIGNED_BYTE, pixels.Data());
    }
    gl.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        gl.TexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
    m_uploadedMaterial = &material;
    m_uploadedRevision = material.Revision();
}

void SkyRenderer::Draw(const SkyboxMaterial& material, const Matrix4& projection, const Matrix4& view,
                       float maxValue)
{
    const GlFunctions& gl = *m_gl;
    const bool cube = material.IsCubeMap();
    const ShaderProgram& program = cube ? *m_cubeMapProgram : *m_gradientProgram;
    if (cube)
        UploadCubeMap(material);
    program.Use();
    // The sky turns about the vertical axis: look it up in the turned frame.
    const Matrix4 turn = Matrix4::FromTransform(
        {}, Quaternion::AngleAxis(-material.Rotation(), Vector3::Up()), Vector3::One());
    const Matrix4 inverse = turn * (projection * view.WithoutTranslation()).Inverse();
    gl.UniformMatrix4fv(program.UniformLocation("inverseViewProjection"), 1, GL_FALSE, inverse.m.data());
    SetColor(gl, program, "tint", material.Tint());
    gl.Uniform1f(program.UniformLocation("exposure"), material.Exposure());
    gl.Uniform1i(program.UniformLocation("cubeMap"), 0);
    SetColor(gl, program, "skyColor", material.SkyColor());
    SetColor(gl, program, "horizonColor", material.HorizonColor());
    SetColor(gl, program, "groundColor", material.GroundColor());
    gl.Uniform1f(program.UniformLocation("maxValue"), maxValue);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_CUBE_MAP, cube ? m_cubeMap : 0);

    // Drawn on the far plane: only where the depth buffer still holds its cleared value.
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(m_emptyVertexArray);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.BindVertexArray(0);
    gl.DepthMask(GL_TRUE);
    gl.DepthFunc(GL_LESS);
}

} // namespace engine
