#include "platform/render/SkyRenderer.h"

#include "platform/engine/Log.h"

#include <cmath>
#include <string>

namespace engine
{
namespace
{
// The far-plane point is affine in the screen position, so it is computed per vertex and
// interpolated; each pixel only normalises it.
constexpr const char* VertexSource = R"(#version 330 core
uniform mat4 inverseViewProjection;
out vec4 farPoint;
void main()
{
    // One triangle that covers the viewport: (-1,-1), (3,-1), (-1,3).
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    farPoint = inverseViewProjection * vec4(p, 1.0, 1.0);
    // The far plane lies ahead, so w has one sign over the screen: with it positive each pixel
    // only normalises the interpolated direction.
    farPoint *= sign(farPoint.w);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Built with and without CUBE_MAP: the software rasteriser runs both sides of a branch, and a
// cube-map lookup on every pixel of a gradient sky would cost more than the rest of the frame.
// Powers are its dearest arithmetic: UNIT_ATMOSPHERE takes a square root for the default
// thickness, and the sun's glow c^k is taken as e^(k (c - 1)), one exponential instead of a
// logarithm and an exponential; the two differ by about 5 % at most where the default glow shows.
constexpr const char* FragmentBody = R"(
in vec4 farPoint;
uniform mat4 turn;
uniform vec3 tint;
uniform float exposure;
uniform samplerCube cubeMap;
uniform vec3 skyColor;
uniform vec3 horizonColor;
uniform vec3 groundColor;
uniform float maxValue;
uniform vec3 sunDirection;
uniform vec3 sunColor;
uniform vec2 sunEdge;         // cosines of the disk's outer and inner edge angles
uniform float sunConvergence; // k log2(e) of the glow c^k
uniform float sunGlow;
uniform float atmosphere;
uniform vec3 fogColor;
uniform float horizonFog;
out vec4 fragment;
void main()
{
    vec3 d = normalize(farPoint.xyz);
#ifdef CUBE_MAP
    vec3 color = texture(cubeMap, mat3(turn) * d).rgb;
#else
    // A thicker atmosphere keeps the pale horizon colour further up.
#ifdef UNIT_ATMOSPHERE
    float up = sqrt(abs(d.y));
#else
    float up = pow(abs(d.y), 0.5 * atmosphere);
#endif
    vec3 color = mix(horizonColor, d.y >= 0.0 ? skyColor : groundColor, up);
    float c = dot(d, sunDirection);
    float disk = smoothstep(sunEdge.x, sunEdge.y, c);
    float glow = sunGlow * exp2(sunConvergence * (c - 1.0));
    color += sunColor * (disk * 4.0 + glow) * step(-0.02, d.y);
#endif
    color *= tint * exposure;
    float fog = horizonFog * (1.0 - smoothstep(0.0, 0.25, d.y));
    fragment = vec4(min(mix(color, fogColor, fog), vec3(maxValue)), 1.0);
}
)";

void SetColor(const GlFunctions& gl, GLint location, Color c)
{
    gl.Uniform3f(location, c.r, c.g, c.b);
}
} // namespace

std::unique_ptr<SkyRenderer> SkyRenderer::Create(const GlFunctions& gl)
{
    std::unique_ptr<SkyRenderer> sky(new SkyRenderer(gl));
    const std::string body = FragmentBody;
    // All built now: building one on first use would stall that frame.
    const char* defines[VariantCount] = {"", "#define UNIT_ATMOSPHERE 1\n", "#define CUBE_MAP 1\n"};
    for (int v = 0; v < VariantCount; ++v)
    {
        Program& p = sky->m_programs[static_cast<std::size_t>(v)];
        p.program =
            ShaderProgram::Create(gl, VertexSource, std::string("#version 330 core\n") + defines[v] + body);
        if (!p.program)
            return nullptr;
        p.uniforms.Find(*p.program);
    }
    // Core profiles refuse draws without a vertex array, even one with no attributes.
    gl.GenVertexArrays(1, &sky->m_emptyVertexArray);
    return sky;
}

void SkyRenderer::Uniforms::Find(const ShaderProgram& p)
{
    inverseViewProjection = p.UniformLocation("inverseViewProjection");
    turn = p.UniformLocation("turn");
    tint = p.UniformLocation("tint");
    exposure = p.UniformLocation("exposure");
    cubeMap = p.UniformLocation("cubeMap");
    skyColor = p.UniformLocation("skyColor");
    horizonColor = p.UniformLocation("horizonColor");
    groundColor = p.UniformLocation("groundColor");
    maxValue = p.UniformLocation("maxValue");
    sunDirection = p.UniformLocation("sunDirection");
    sunColor = p.UniformLocation("sunColor");
    sunEdge = p.UniformLocation("sunEdge");
    sunConvergence = p.UniformLocation("sunConvergence");
    sunGlow = p.UniformLocation("sunGlow");
    atmosphere = p.UniformLocation("atmosphere");
    fogColor = p.UniformLocation("fogColor");
    horizonFog = p.UniformLocation("horizonFog");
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
                       float maxValue, const Lighting& lighting)
{
    const GlFunctions& gl = *m_gl;
    const bool cube = material.IsCubeMap();
    const Variant variant = cube                                     ? CubeMap
                            : material.AtmosphereThickness() == 1.0f ? GradientOfUnitAtmosphere
                                                                     : Gradient;
    const ShaderProgram& program = *m_programs[variant].program;
    const Uniforms& u = m_programs[variant].uniforms;
    if (cube)
        UploadCubeMap(material);
    program.Use();
    // The sky turns about the vertical axis: a cube map is looked up in the turned frame. The sun
    // stays where its light comes from.
    const Matrix4 turn = Matrix4::FromTransform(
        {}, Quaternion::AngleAxis(-material.Rotation(), Vector3::Up()), Vector3::One());
    const Matrix4 inverse = (projection * view.WithoutTranslation()).Inverse();
    gl.UniformMatrix4fv(u.inverseViewProjection, 1, GL_FALSE, inverse.m.data());
    gl.UniformMatrix4fv(u.turn, 1, GL_FALSE, turn.m.data());
    SetColor(gl, u.tint, material.Tint());
    gl.Uniform1f(u.exposure, material.Exposure());
    gl.Uniform1i(u.cubeMap, 0);
    const Color skyTint = material.SkyTint();
    const Color sky = material.SkyColor();
    SetColor(gl, u.skyColor, {sky.r * skyTint.r, sky.g * skyTint.g, sky.b * skyTint.b, 1});
    SetColor(gl, u.horizonColor, material.HorizonColor());
    SetColor(gl, u.groundColor, material.GroundColor());
    gl.Uniform1f(u.maxValue, maxValue);
    const bool disk = material.GetSunDisk() != SkyboxMaterial::SunDisk::None;
    const Vector3 sun = lighting.sunDirection;
    gl.Uniform3f(u.sunDirection, sun.x, sun.y, sun.z);
    SetColor(gl, u.sunColor, disk ? lighting.sunColor : Color{0, 0, 0, 1});
    // The disk's edge as cosines, worked out once here rather than for every pixel.
    const float radius = material.SunSize() * 0.5f; // angular radius, radians
    gl.Uniform2f(u.sunEdge, std::cos(radius * 1.2f), std::cos(radius));
    const bool glow = material.GetSunDisk() == SkyboxMaterial::SunDisk::HighQuality;
    // c^k as 2^(k log2(e) (c - 1)).
    gl.Uniform1f(u.sunConvergence, 40.0f * material.SunSizeConvergence() * 1.442695f);
    gl.Uniform1f(u.sunGlow, glow ? 0.6f : 0.0f);
    gl.Uniform1f(u.atmosphere, material.AtmosphereThickness());
    SetColor(gl, u.fogColor, lighting.fogColor);
    gl.Uniform1f(u.horizonFog, lighting.horizonFog);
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
