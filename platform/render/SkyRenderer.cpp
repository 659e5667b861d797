#include "platform/render/SkyRenderer.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace engine
{
namespace
{
constexpr float Pi = 3.14159265f;
// Past this reach the sun is shaded with the sky in one pass: a square about it would cover most
// of the screen anyway.
constexpr float WidestSeparateSun = 70.0f * Pi / 180.0f;

// The far-plane point is affine in the screen position, so it is computed per vertex and
// interpolated; each pixel only normalises it.
constexpr const char* VertexSource = R"(#version 330 core
uniform mat4 inverseViewProjection;
uniform bool wholeScreen;
layout(location = 0) in vec2 corner;
out vec4 farPoint;
void main()
{
    // One triangle that covers the viewport, (-1,-1), (3,-1), (-1,3), or the given triangles of
    // the part the ground may leave uncovered.
    vec2 p = wholeScreen ? vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0 : corner;
    farPoint = inverseViewProjection * vec4(p, 1.0, 1.0);
    // The far plane lies ahead, so w has one sign over the screen: with it positive each pixel
    // only normalises the interpolated direction.
    farPoint *= sign(farPoint.w);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sun's disk and glow, added over the gradient where they reach: a screen rectangle that
// holds every pixel they brighten, on the far plane so only sky pixels take it. The far point is
// affine in the screen position, as in the sky's own pass.
constexpr const char* SunVertexSource = R"(#version 330 core
uniform mat4 inverseViewProjection;
uniform vec4 screenRectangle; // left, bottom, right, top in normalised device coordinates
out vec3 direction;
void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vec2 p = mix(screenRectangle.xy, screenRectangle.zw, corner);
    vec4 farPoint = inverseViewProjection * vec4(p, 1.0, 1.0);
    direction = farPoint.xyz * sign(farPoint.w);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sun's share of the sky's colour, as the sky shader with the sun would add it: the same
// tint, exposure and horizon fog scale it.
constexpr const char* SunFragmentSource = R"(#version 330 core
in vec3 direction;
uniform vec3 tint;
uniform float exposure;
uniform float maxValue;
uniform vec3 sunDirection;
uniform vec3 sunColor;
uniform vec2 sunEdge;
uniform float sunConvergence;
uniform float sunGlow;
uniform float horizonFog;
out vec4 fragment;
void main()
{
    vec3 d = normalize(direction);
    float c = dot(d, sunDirection);
    float disk = smoothstep(sunEdge.x, sunEdge.y, c);
    float glow = sunGlow * exp2(sunConvergence * (c - 1.0));
    vec3 color = sunColor * (disk * 4.0 + glow) * step(-0.02, d.y) * tint * exposure;
    float fog = horizonFog * (1.0 - smoothstep(0.0, 0.25, d.y));
    fragment = vec4(min(color * (1.0 - fog), vec3(maxValue)), 0.0);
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
#ifndef SEPARATE_SUN
    float c = dot(d, sunDirection);
    float disk = smoothstep(sunEdge.x, sunEdge.y, c);
    float glow = sunGlow * exp2(sunConvergence * (c - 1.0));
    color += sunColor * (disk * 4.0 + glow) * step(-0.02, d.y);
#endif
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

float Brightest(Color c)
{
    return std::max({c.r, c.g, c.b, 0.0f});
}

// Half the angle of the cone about the sun beyond which neither its disk (edge at `diskEdge`
// radians) nor its glow (`glow` 2^(k (c - 1)) at cosine c) adds half a step of an 8-bit channel
// to a sky whose sun term is scaled by at most `scale`.
float SunReach(float diskEdge, float glow, float k, float scale)
{
    constexpr float Unseen = 0.5f / 255.0f;
    float reach = diskEdge;
    if (glow * scale > Unseen)
    {
        if (k <= 0.0f)
            return Pi;
        const float cosine = 1.0f + std::log2(Unseen / (glow * scale)) / k;
        reach = std::max(reach, std::acos(std::clamp(cosine, -1.0f, 1.0f)));
    }
    return reach;
}

// The screen rectangle (left, bottom, right, top; normalised device coordinates) that holds the
// cone of `reach` radians about `sun` seen through `rotation`: it bounds the corners of the
// square about the sun, on the plane touching the unit sphere there, whose inscribed circle is the
// cone's. The whole screen when some corner lies at or behind the eye's plane; empty (left not
// below right) when all do, or when the square lies off the screen.
std::array<float, 4> SunRectangle(const Matrix4& rotation, Vector3 sun, float reach)
{
    const std::array<float, 4> whole{-1.0f, -1.0f, 1.0f, 1.0f};
    const Vector3 across = std::abs(sun.y) < 0.9f ? Vector3::Up() : Vector3{1, 0, 0};
    const float half = std::tan(reach) * 1.02f;
    const Vector3 right = Vector3::Cross(sun, across).Normalized() * half;
    const Vector3 up = Vector3::Cross(right, sun).Normalized() * half;
    std::array<float, 4> box{1.0f, 1.0f, -1.0f, -1.0f};
    int behind = 0;
    for (const float i : {-1.0f, 1.0f})
        for (const float j : {-1.0f, 1.0f})
        {
            const Vector3 c = sun + right * i + up * j;
            const auto row = [&](int r) {
                return rotation.At(r, 0) * c.x + rotation.At(r, 1) * c.y + rotation.At(r, 2) * c.z +
                       rotation.At(r, 3);
            };
            const float w = row(3);
            if (w <= 1e-4f)
            {
                ++behind;
                continue;
            }
            const float x = row(0) / w, y = row(1) / w;
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        }
    if (behind == 4)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    if (behind > 0)
        return whole;
    for (std::size_t k = 0; k < 2; ++k)
        box[k] = std::max(box[k], -1.0f);
    for (std::size_t k = 2; k < 4; ++k)
        box[k] = std::min(box[k], 1.0f);
    return box;
}
} // namespace

std::unique_ptr<SkyRenderer> SkyRenderer::Create(const GlFunctions& gl)
{
    std::unique_ptr<SkyRenderer> sky(new SkyRenderer(gl));
    const std::string body = FragmentBody;
    // All built now: building one on first use would stall that frame.
    const char* defines[VariantCount] = {"", "#define UNIT_ATMOSPHERE 1\n", "#define SEPARATE_SUN 1\n",
                                         "#define SEPARATE_SUN 1\n#define UNIT_ATMOSPHERE 1\n",
                                         "#define CUBE_MAP 1\n"};
    for (int v = 0; v < VariantCount; ++v)
    {
        Program& p = sky->m_programs[static_cast<std::size_t>(v)];
        p.program =
            ShaderProgram::Create(gl, VertexSource, std::string("#version 330 core\n") + defines[v] + body);
        if (!p.program)
            return nullptr;
        p.uniforms.Find(*p.program);
    }
    sky->m_sun.program = ShaderProgram::Create(gl, SunVertexSource, SunFragmentSource);
    if (!sky->m_sun.program)
        return nullptr;
    sky->m_sun.uniforms.Find(*sky->m_sun.program);
    // Core profiles refuse draws without a vertex array, even one with no attributes.
    gl.GenVertexArrays(1, &sky->m_emptyVertexArray);
    gl.GenVertexArrays(1, &sky->m_areaVertexArray);
    gl.GenBuffers(1, &sky->m_areaBuffer);
    gl.BindVertexArray(sky->m_areaVertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, sky->m_areaBuffer);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vector2), nullptr);
    gl.BindVertexArray(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    return sky;
}

void SkyRenderer::Uniforms::Find(const ShaderProgram& p)
{
    inverseViewProjection = p.UniformLocation("inverseViewProjection");
    wholeScreen = p.UniformLocation("wholeScreen");
    screenRectangle = p.UniformLocation("screenRectangle");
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
    if (m_areaVertexArray != 0)
        m_gl->DeleteVertexArrays(1, &m_areaVertexArray);
    if (m_areaBuffer != 0)
        m_gl->DeleteBuffers(1, &m_areaBuffer);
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
                       float maxValue, const Lighting& lighting, const std::vector<Vector2>* area)
{
    const GlFunctions& gl = *m_gl;
    const bool cube = material.IsCubeMap();
    const bool disk = material.GetSunDisk() != SkyboxMaterial::SunDisk::None;
    const float glow = material.GetSunDisk() == SkyboxMaterial::SunDisk::HighQuality ? 0.6f : 0.0f;
    // c^k as 2^(k log2(e) (c - 1)).
    const float convergence = 40.0f * material.SunSizeConvergence() * 1.442695f;
    const Color sunColor = disk ? lighting.sunColor : Color{0, 0, 0, 1};
    const float radius = material.SunSize() * 0.5f; // angular radius, radians
    // The sun is mostly a small part of the sky: shaded on its own there, it spares every other
    // pixel its two dearest terms.
    const float sunScale =
        Brightest(sunColor) * Brightest(material.Tint()) * std::max(material.Exposure(), 0.0f);
    const float reach = sunScale > 0.0f ? SunReach(radius * 1.2f, glow, convergence, sunScale) : 0.0f;
    const bool separateSun = reach < WidestSeparateSun;
    const bool unit = material.AtmosphereThickness() == 1.0f;
    const Variant variant = cube          ? CubeMap
                            : separateSun ? (unit ? GradientOfUnitAtmosphereWithoutSun : GradientWithoutSun)
                            : unit        ? GradientOfUnitAtmosphere
                                          : Gradient;
    if (cube)
        UploadCubeMap(material);
    const Matrix4 rotation = projection * view.WithoutTranslation();
    SunLook sun{lighting.sunDirection, sunColor, radius, convergence, glow};
    Use(m_programs[variant], material, rotation, maxValue, lighting, sun);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_CUBE_MAP, cube ? m_cubeMap : 0);

    // Drawn on the far plane: only where the depth buffer still holds its cleared value.
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_BLEND);
    gl.Uniform1i(m_programs[variant].uniforms.wholeScreen, area ? 0 : 1);
    if (area == nullptr)
    {
        gl.BindVertexArray(m_emptyVertexArray);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
    }
    else if (!area->empty())
    {
        gl.BindVertexArray(m_areaVertexArray);
        gl.BindBuffer(GL_ARRAY_BUFFER, m_areaBuffer);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(area->size() * sizeof(Vector2)), area->data(),
                      GL_STREAM_DRAW);
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
        gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(area->size()));
        gl.BindVertexArray(m_emptyVertexArray);
    }
    if (!cube && separateSun && reach > 0.0f)
        DrawSun(material, rotation, maxValue, lighting, sun, reach);
    gl.BindVertexArray(0);
    gl.DepthMask(GL_TRUE);
    gl.DepthFunc(GL_LESS);
}

void SkyRenderer::Use(const Program& p, const SkyboxMaterial& material, const Matrix4& rotation,
                      float maxValue, const Lighting& lighting, const SunLook& sun)
{
    const GlFunctions& gl = *m_gl;
    const Uniforms& u = p.uniforms;
    p.program->Use();
    // The sky turns about the vertical axis: a cube map is looked up in the turned frame. The sun
    // stays where its light comes from.
    const Matrix4 turn = Matrix4::FromTransform(
        {}, Quaternion::AngleAxis(-material.Rotation(), Vector3::Up()), Vector3::One());
    const Matrix4 inverse = rotation.Inverse();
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
    gl.Uniform3f(u.sunDirection, sun.direction.x, sun.direction.y, sun.direction.z);
    SetColor(gl, u.sunColor, sun.color);
    // The disk's edge as cosines, worked out once here rather than for every pixel.
    gl.Uniform2f(u.sunEdge, std::cos(sun.radius * 1.2f), std::cos(sun.radius));
    gl.Uniform1f(u.sunConvergence, sun.convergence);
    gl.Uniform1f(u.sunGlow, sun.glow);
    gl.Uniform1f(u.atmosphere, material.AtmosphereThickness());
    SetColor(gl, u.fogColor, lighting.fogColor);
    gl.Uniform1f(u.horizonFog, lighting.horizonFog);
}

void SkyRenderer::DrawSun(const SkyboxMaterial& material, const Matrix4& rotation, float maxValue,
                          const Lighting& lighting, const SunLook& sun, float reach)
{
    const GlFunctions& gl = *m_gl;
    Use(m_sun, material, rotation, maxValue, lighting, sun);
    const std::array<float, 4> r = SunRectangle(rotation, sun.direction, reach);
    if (r[0] >= r[2] || r[1] >= r[3])
        return;
    gl.Uniform4f(m_sun.uniforms.screenRectangle, r[0], r[1], r[2], r[3]);
    // Added to the sky's colour; its alpha stays.
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.Disable(GL_BLEND);
}

} // namespace engine
