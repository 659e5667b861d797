/*
 * Blends a procedural cloud layer over the sky with one screen-covering triangle and no vertex
 * data. Create builds the program, looks up its uniforms and has MakeNoise compute the noise
 * texture once on the CPU; Draw then passes the layer and lighting values and lets the fragment
 * shader do the rest. Draw expects the scene's depth to be in the bound framebuffer, since the
 * depth test keeps the clouds behind whatever is nearer than the far plane. Afterwards it turns
 * blending off and restores depth writes and the GL_LESS comparison.
 */
#include "platform/render/CloudRenderer.h"

#include "platform/render/TilingNoise.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace engine
{
namespace
{
// Vertex numbers 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), a triangle that covers
// the whole screen. With z and w both 1 its depth is exactly the far plane's. farPoint is divided
// by w per pixel, because only the undivided value interpolates linearly.
constexpr const char* VertexSource = R"(#version 330 core
uniform mat4 inverseViewProjection;
out vec4 farPoint;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    farPoint = inverseViewProjection * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Two lookups of one tiling noise picture make the shapes; no per-pixel noise function, since on a
// software rasteriser every arithmetic step is paid for each sky pixel.
constexpr const char* FragmentSource = R"(#version 330 core
in vec4 farPoint;
uniform sampler2D noise;
uniform vec2 offset;
uniform float scale;
uniform float coverage;
uniform float opacity;
uniform float brightness;
uniform vec3 litColor;
uniform vec3 shadeColor;
uniform float horizonFade;
uniform vec3 sunDirection;
uniform vec3 sunColor;
uniform vec3 fogColor;
uniform float horizonFog;
uniform float maxValue;
out vec4 fragment;
void main()
{
    vec3 d = normalize(farPoint.xyz / farPoint.w);
    // A flat layer above the eye: far clouds crowd towards the horizon.
    vec2 uv = d.xz / (max(d.y, 0.0) + 0.12) / scale + offset;
    float n = texture(noise, uv).r * 0.65 + texture(noise, uv * 2.7 + offset * 0.6).r * 0.35;
    float density = smoothstep(1.0 - coverage, 1.0 - coverage + 0.35, n) * opacity;
    density *= smoothstep(0.0, horizonFade, d.y);
    float sun = pow(max(dot(d, sunDirection), 0.0), 6.0);
    vec3 color = mix(shadeColor, litColor, smoothstep(0.3, 1.0, n)) * brightness + sunColor * sun * 0.35;
    float fog = horizonFog * (1.0 - smoothstep(0.0, 0.25, d.y));
    fragment = vec4(min(mix(color, fogColor, fog), vec3(maxValue)), density);
}
)";

constexpr int kNoiseSize = 128;

} // namespace

std::unique_ptr<CloudRenderer> CloudRenderer::Create(const GlFunctions& gl)
{
    std::unique_ptr<CloudRenderer> clouds(new CloudRenderer(gl));
    clouds->m_program = ShaderProgram::Create(gl, VertexSource, FragmentSource);
    if (!clouds->m_program)
        return nullptr;
    const ShaderProgram& p = *clouds->m_program;
    Uniforms& u = clouds->m_u;
    u.inverseViewProjection = p.UniformLocation("inverseViewProjection");
    u.noise = p.UniformLocation("noise");
    u.offset = p.UniformLocation("offset");
    u.scale = p.UniformLocation("scale");
    u.coverage = p.UniformLocation("coverage");
    u.opacity = p.UniformLocation("opacity");
    u.brightness = p.UniformLocation("brightness");
    u.litColor = p.UniformLocation("litColor");
    u.shadeColor = p.UniformLocation("shadeColor");
    u.horizonFade = p.UniformLocation("horizonFade");
    u.sunDirection = p.UniformLocation("sunDirection");
    u.sunColor = p.UniformLocation("sunColor");
    u.fogColor = p.UniformLocation("fogColor");
    u.horizonFog = p.UniformLocation("horizonFog");
    u.maxValue = p.UniformLocation("maxValue");
    // The core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes.
    gl.GenVertexArrays(1, &clouds->m_emptyVertexArray);
    clouds->MakeNoise();
    return clouds;
}

CloudRenderer::~CloudRenderer()
{
    if (m_noise != 0)
        m_gl->DeleteTextures(1, &m_noise);
    if (m_emptyVertexArray != 0)
        m_gl->DeleteVertexArrays(1, &m_emptyVertexArray);
}

void CloudRenderer::MakeNoise()
{
    // Four octaves of tiling value noise: soft billows with ragged edges.
    std::vector<std::uint8_t> pixels(kNoiseSize * kNoiseSize);
    for (int y = 0; y < kNoiseSize; ++y)
        for (int x = 0; x < kNoiseSize; ++x)
        {
            // The weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, the divisor used below to
            // bring the sum back to full range.
            float sum = 0.0f, weight = 0.5f;
            int period = 4;
            for (int octave = 0; octave < 4; ++octave, weight *= 0.5f, period *= 2)
            {
                // Each octave spans a whole number of periods across the picture, so opposite
                // edges join: at period 4, x from 0 to 127 maps to 0 up to about 3.97, and the
                // next texel would be 4, which is 0 again.
                const float scale = static_cast<float>(period) / kNoiseSize;
                // A different last argument per octave keeps the octaves from repeating one
                // pattern at several sizes; the unsigned product may wrap.
                sum += weight * TilingNoise(x * scale, y * scale, period, 0x9e3779b9u * (octave + 1));
            }
            // The cap at 1 keeps rounding errors from pushing the value past 255, which would wrap
            // in a byte.
            pixels[y * kNoiseSize + x] =
                static_cast<std::uint8_t>(std::lround(std::fmin(sum / 0.9375f, 1.0f) * 255));
        }
    const GlFunctions& gl = *m_gl;
    gl.GenTextures(1, &m_noise);
    gl.BindTexture(GL_TEXTURE_2D, m_noise);
    // Rows of one-byte texels follow each other without padding.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kNoiseSize, kNoiseSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                  pixels.data());
    // Mipmaps: towards the horizon a pixel spans many noise texels, and without them the clouds
    // there would shimmer as they drift.
    gl.GenerateMipmap(GL_TEXTURE_2D);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Needed because the shader's coordinates run far outside 0..1 as the offset drifts and
    // towards the horizon.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl.BindTexture(GL_TEXTURE_2D, 0);
}

void CloudRenderer::Draw(const CloudLayer& layer, const Matrix4& projection, const Matrix4& view,
                         float maxValue, const SkyRenderer::Lighting& lighting)
{
    // An invisible layer returns before any GL state is changed.
    if (layer.coverage <= 0.0f || layer.opacity <= 0.0f)
        return;
    const GlFunctions& gl = *m_gl;
    m_program->Use();
    // Dropping the translation leaves pure view directions, so the clouds turn with the camera but
    // do not come nearer as it moves.
    const Matrix4 inverse = (projection * view.WithoutTranslation()).Inverse();
    gl.UniformMatrix4fv(m_u.inverseViewProjection, 1, GL_FALSE, inverse.m.data());
    gl.Uniform1i(m_u.noise, 0);
    gl.Uniform2f(m_u.offset, layer.offset.x, layer.offset.y);
    // The dome's height flattens the layer: a higher dome spreads the same shapes wider.
    gl.Uniform1f(m_u.scale, std::fmax(0.1f, layer.scale) * 50.0f / std::fmax(1.0f, layer.height));
    // The shader turns the cover into a noise threshold: at 0.4, density starts at noise 0.6 and
    // is full at 0.95.
    gl.Uniform1f(m_u.coverage, std::fmin(std::fmax(layer.coverage, 0.0f), 1.0f));
    gl.Uniform1f(m_u.opacity, std::fmin(std::fmax(layer.opacity, 0.0f), 1.0f));
    gl.Uniform1f(m_u.brightness, std::fmax(0.0f, layer.brightness));
    gl.Uniform3f(m_u.litColor, layer.litColor.r, layer.litColor.g, layer.litColor.b);
    gl.Uniform3f(m_u.shadeColor, layer.shadeColor.r, layer.shadeColor.g, layer.shadeColor.b);
    // Kept above 0 because smoothstep is undefined when its two edges are equal.
    gl.Uniform1f(m_u.horizonFade, std::fmax(0.001f, layer.horizonFade));
    const Vector3 sun = lighting.sunDirection;
    gl.Uniform3f(m_u.sunDirection, sun.x, sun.y, sun.z);
    gl.Uniform3f(m_u.sunColor, lighting.sunColor.r, lighting.sunColor.g, lighting.sunColor.b);
    gl.Uniform3f(m_u.fogColor, lighting.fogColor.r, lighting.fogColor.g, lighting.fogColor.b);
    gl.Uniform1f(m_u.horizonFog, lighting.horizonFog);
    gl.Uniform1f(m_u.maxValue, maxValue);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, m_noise);

    gl.Enable(GL_DEPTH_TEST);
    // The triangle lies at depth 1, the usual cleared value, so GL_LESS would reject it even where
    // the sky is empty. Depth writes are off because the clouds only tint what is there.
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.BindVertexArray(m_emptyVertexArray);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.BindVertexArray(0);
    gl.Disable(GL_BLEND);
    // The depth mask also governs clearing, so leaving it off would make a later depth clear do
    // nothing.
    gl.DepthMask(GL_TRUE);
    gl.DepthFunc(GL_LESS);
    gl.BindTexture(GL_TEXTURE_2D, 0);
}

} // namespace engine
