/*
 * Shades water surfaces with one GLSL program, blended over what the colour target already holds.
 * Create builds the program and looks up its uniforms. Begin then sets a camera's shared values
 * and the GL state, Draw sets one surface's ground and material values and issues its mesh, and
 * End turns blending off. Draw relies on Begin, as it neither makes the program current nor
 * enables blending. In the fragment shader the height of the ground below a pixel gives the water
 * depth, which drives colour, wave strength, foam and alpha. Texture unit 2 carries the heights
 * and unit 3 the probe's cube map.
 */
#include "platform/render/WaterRenderer.h"

#include "platform/engine/physics/HeightGrid.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// The mesh itself is not displaced: the waves exist only as tilted normals in the fragment shader,
// so the silhouette and the depth values stay those of the flat surface.
constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 model;
uniform mat4 viewProjection;
out vec3 worldPosition;
void main()
{
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    gl_Position = viewProjection * world;
}
)";

constexpr const char* FragmentSource = R"(#version 330 core
in vec3 worldPosition;
uniform vec3 cameraPosition;
uniform float time;
uniform vec3 sunDirection;
uniform vec3 sunColor;
uniform vec3 ambient;
uniform vec3 skyColor;
uniform vec3 horizonColor;
uniform int fogMode;
uniform vec3 fogColor;
uniform float fogDensity;
uniform float fogStart;
uniform float fogEnd;
uniform float maxValue;
uniform sampler2D heightMap;
uniform float hasGround;
uniform vec3 groundOrigin;
uniform vec3 groundSize;
uniform vec2 groundUvScale;  // world x, z to the height texture's coordinates
uniform vec2 groundUvOffset;
uniform vec4 edgeColor;
uniform vec4 deepColor;
uniform float transparentDepth;
uniform float edgeDistance;
uniform float waveLength;
uniform float waveSteepness;
uniform float waveSpeed;
uniform vec2 waveDirection;
uniform float foamDepth;
uniform float foamStrength;
uniform float foamMoveSpeed;
uniform float reflectionStrength;
uniform samplerCube probe;
uniform float hasProbe;
uniform float smoothness;
uniform float normalTile;
uniform float normalSpeed;
out vec4 fragment;

// Slope of one travelling sine wave along `d`; three of them, turned apart, make the swell.
vec2 Slope(vec2 p, vec2 d, float length, float steepness, float speed)
{
    float k = 6.2831853 / length;
    return d * (steepness * cos(k * dot(d, p) - speed * k * time));
}

void main()
{
    vec2 p = worldPosition.xz;
    float ground = hasGround > 0.5 ? texture(heightMap, p * groundUvScale + groundUvOffset).r * groundSize.y + groundOrigin.y
                                   : worldPosition.y - transparentDepth * 4.0;
    float depth = max(worldPosition.y - ground, 0.0);

    vec2 d0 = normalize(waveDirection);
    vec2 d1 = vec2(d0.x * 0.8 - d0.y * 0.6, d0.x * 0.6 + d0.y * 0.8);
    vec2 d2 = vec2(d0.x * 0.8 + d0.y * 0.6, -d0.x * 0.6 + d0.y * 0.8);
    vec2 slope = Slope(p, d0, waveLength, waveSteepness, waveSpeed) +
                 Slope(p, d1, waveLength * 0.61, waveSteepness * 0.6, waveSpeed) +
                 Slope(p, d2, waveLength * 0.37, waveSteepness * 0.4, waveSpeed) +
                 Slope(p * normalTile, d1.yx, 1.7, 0.06, normalSpeed * 4.0);
    // Waves calm down in the shallows.
    slope *= smoothstep(0.0, edgeDistance + 0.01, depth) * 0.8 + 0.2;
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));

    vec3 toEye = cameraPosition - worldPosition;
    float distance = length(toEye);
    vec3 v = toEye / distance;
    float facing = max(dot(n, v), 0.0);
    float fresnel = clamp((0.02 + 0.98 * pow(1.0 - facing, 5.0)) * reflectionStrength, 0.0, 1.0);

    vec3 r = reflect(-v, n);
    vec3 sky = mix(horizonColor, skyColor, sqrt(clamp(r.y, 0.0, 1.0)));
    // A probe's picture holds the terrain and everything else around, not only the sky.
    sky = mix(sky, texture(probe, vec3(-r.x, max(r.y, 0.0), r.z)).rgb, hasProbe);
    float shine = exp2((smoothness * 400.0 + 8.0) * (dot(r, sunDirection) - 1.0));

    float deep = smoothstep(0.0, max(transparentDepth, 0.01), depth);
    vec3 body = mix(edgeColor.rgb, deepColor.rgb, deep) * (ambient + sunColor * max(sunDirection.y, 0.0));
    vec3 color = mix(body, sky, fresnel) + sunColor * shine * smoothness;

    // Foam: bands that roll up the shore where the water is shallower than the foam depth.
    float shore = 1.0 - clamp(depth / max(foamDepth, 0.01), 0.0, 1.0);
    float bands = 0.5 + 0.5 * sin(depth * 12.0 - time * foamMoveSpeed * 3.0 + dot(p, d1) * 0.7);
    float foam = clamp(shore * (0.55 + 0.45 * bands) * foamStrength, 0.0, 1.0);
    color = mix(color, vec3(0.95), foam);

    float visible = 1.0;
    if (fogMode == 1)
        visible = clamp((fogEnd - distance) / max(fogEnd - fogStart, 1e-4), 0.0, 1.0);
    else if (fogMode == 2)
        visible = exp(-fogDensity * distance);
    else if (fogMode == 3)
        visible = exp(-(fogDensity * distance) * (fogDensity * distance));
    color = mix(fogColor, color, visible);

    // See-through where shallow, solid where deep or where the surface reflects.
    float alpha = clamp(mix(edgeColor.a, deepColor.a, deep) + fresnel + foam, 0.0, 1.0);
    alpha *= smoothstep(0.0, 0.05, depth);
    fragment = vec4(min(color, vec3(maxValue)), alpha);
}
)";

// Drops alpha, since the uniforms set through it are declared vec3 in the shader.
void SetColor(const GlFunctions& gl, GLint location, Color c)
{
    gl.Uniform3f(location, c.r, c.g, c.b);
}

// Keeps alpha, which the shader uses as the opacity of shallow and deep water.
void SetColor4(const GlFunctions& gl, GLint location, Color c)
{
    gl.Uniform4f(location, c.r, c.g, c.b, c.a);
}
} // namespace

std::unique_ptr<WaterRenderer> WaterRenderer::Create(const GlFunctions& gl)
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<WaterRenderer> water(new WaterRenderer(gl));
    water->m_program = ShaderProgram::Create(gl, VertexSource, FragmentSource);
    if (!water->m_program)
        return nullptr;
    const ShaderProgram& p = *water->m_program;
    // The strings below must match the uniform names in the two shader sources. A new uniform
    // needs a field in Uniforms, a lookup here and a write in Begin or Draw.
    Uniforms& u = water->m_u;
    u.model = p.UniformLocation("model");
    u.viewProjection = p.UniformLocation("viewProjection");
    u.cameraPosition = p.UniformLocation("cameraPosition");
    u.time = p.UniformLocation("time");
    u.sunDirection = p.UniformLocation("sunDirection");
    u.sunColor = p.UniformLocation("sunColor");
    u.ambient = p.UniformLocation("ambient");
    u.skyColor = p.UniformLocation("skyColor");
    u.horizonColor = p.UniformLocation("horizonColor");
    u.fogMode = p.UniformLocation("fogMode");
    u.fogColor = p.UniformLocation("fogColor");
    u.fogDensity = p.UniformLocation("fogDensity");
    u.fogStart = p.UniformLocation("fogStart");
    u.fogEnd = p.UniformLocation("fogEnd");
    u.maxValue = p.UniformLocation("maxValue");
    u.heightMap = p.UniformLocation("heightMap");
    u.hasGround = p.UniformLocation("hasGround");
    u.groundOrigin = p.UniformLocation("groundOrigin");
    u.groundSize = p.UniformLocation("groundSize");
    u.groundUvScale = p.UniformLocation("groundUvScale");
    u.groundUvOffset = p.UniformLocation("groundUvOffset");
    u.edgeColor = p.UniformLocation("edgeColor");
    u.deepColor = p.UniformLocation("deepColor");
    u.transparentDepth = p.UniformLocation("transparentDepth");
    u.edgeDistance = p.UniformLocation("edgeDistance");
    u.waveLength = p.UniformLocation("waveLength");
    u.waveSteepness = p.UniformLocation("waveSteepness");
    u.waveSpeed = p.UniformLocation("waveSpeed");
    u.waveDirection = p.UniformLocation("waveDirection");
    u.foamDepth = p.UniformLocation("foamDepth");
    u.foamStrength = p.UniformLocation("foamStrength");
    u.foamMoveSpeed = p.UniformLocation("foamMoveSpeed");
    u.reflectionStrength = p.UniformLocation("reflectionStrength");
    u.probe = p.UniformLocation("probe");
    u.hasProbe = p.UniformLocation("hasProbe");
    u.smoothness = p.UniformLocation("smoothness");
    u.normalTile = p.UniformLocation("normalTile");
    u.normalSpeed = p.UniformLocation("normalSpeed");
    return water;
}

WaterRenderer::~WaterRenderer() = default;

// Maps the first sample to the centre of the first texel and the last sample to the centre of the
// last one. With 5 samples, origin 10 and size 8, span is 0.8, scale 0.1 and offset 0.1 - 1.0 =
// -0.9, so x = 10 gives 0.1 and x = 18 gives 0.9. Fewer than 2 samples count as 2, which keeps
// span above zero.
WaterRenderer::HeightLookup WaterRenderer::LookupOf(const Ground& ground)
{
    // t = (p - origin) / size runs 0..1 from the first sample to the last; the samples' texel
    // centres run from 0.5 / n to (n - 0.5) / n.
    const float n = static_cast<float>(std::max(ground.samples, 2));
    const float span = (n - 1.0f) / n;
    const auto axis = [&](float origin, float size, float& scale, float& offset)
    {
        // The lower bound avoids a division by zero for a ground without extent, such as a default
        // Ground.
        scale = span / std::max(size, 1e-6f);
        // Solves origin * scale + offset = 0.5 / n, and must follow the line above because it
        // reads the new scale.
        offset = 0.5f / n - origin * scale;
    };
    HeightLookup lookup;
    axis(ground.origin.x, ground.size.x, lookup.scale.x, lookup.offset.x);
    // World z becomes the second texture coordinate. The vertical axis is left out here, as the
    // shader applies it with groundSize.y and groundOrigin.y.
    axis(ground.origin.z, ground.size.z, lookup.scale.y, lookup.offset.y);
    return lookup;
}

// Uploads the grid's heights once; later changes to the grid do not reach the texture. The
// GlFunctions object is kept by pointer and must outlive this one, because the destructor calls
// through it.
WaterRenderer::HeightTexture::HeightTexture(const GlFunctions& gl, const HeightGrid& grid) : m_gl(&gl)
{
    gl.GenTextures(1, &m_id);
    gl.BindTexture(GL_TEXTURE_2D, m_id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Heights() has to hold Resolution() squared floats, row by row. OpenGL copies them during the
    // call, so the grid may go away afterwards. R32F stores the values at full float precision,
    // without rounding them to a few levels.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R32F, grid.Resolution(), grid.Resolution(), 0, GL_RED, GL_FLOAT,
                  grid.Heights().data());
    // The default minifying filter expects mipmaps, and none are uploaded, so without this line
    // the texture would be incomplete. Linear filtering also blends between neighbouring samples,
    // which gives a smooth depth.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Water that reaches past the terrain's edge reads the nearest border height instead of
    // wrapping round to the opposite side.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.BindTexture(GL_TEXTURE_2D, 0);
}

WaterRenderer::HeightTexture::~HeightTexture()
{
    m_gl->DeleteTextures(1, &m_id);
}

void WaterRenderer::Begin(const Scene& scene)
{
    const GlFunctions& gl = *m_gl;
    // Uniform writes go to the program in use, so this must come before them.
    m_program->Use();
    gl.UniformMatrix4fv(m_u.viewProjection, 1, GL_FALSE, scene.viewProjection.m.data());
    gl.Uniform3f(m_u.cameraPosition, scene.cameraPosition.x, scene.cameraPosition.y, scene.cameraPosition.z);
    gl.Uniform1f(m_u.time, scene.time);
    gl.Uniform3f(m_u.sunDirection, scene.sunDirection.x, scene.sunDirection.y, scene.sunDirection.z);
    SetColor(gl, m_u.sunColor, scene.sunColor);
    SetColor(gl, m_u.ambient, scene.ambient);
    SetColor(gl, m_u.skyColor, scene.skyColor);
    SetColor(gl, m_u.horizonColor, scene.horizonColor);
    gl.Uniform1i(m_u.fogMode, scene.fogMode);
    SetColor(gl, m_u.fogColor, scene.fogColor);
    gl.Uniform1f(m_u.fogDensity, scene.fogDensity);
    gl.Uniform1f(m_u.fogStart, scene.fogStart);
    gl.Uniform1f(m_u.fogEnd, scene.fogEnd);
    gl.Uniform1f(m_u.maxValue, scene.maxValue);
    // These unit numbers must agree with the ActiveTexture calls here and in Draw. The two
    // samplers also need different units, because OpenGL rejects a draw in which a 2D and a cube
    // sampler share one.
    gl.Uniform1i(m_u.heightMap, 2);
    gl.Uniform1i(m_u.probe, 3);
    // With 0 the shader's mix ignores the probe sample and keeps the sky colours, so binding
    // texture 0 below has no visible effect.
    gl.Uniform1f(m_u.hasProbe, scene.reflectionProbe != 0 ? 1.0f : 0.0f);
    gl.ActiveTexture(GL_TEXTURE3);
    gl.BindTexture(GL_TEXTURE_CUBE_MAP, scene.reflectionProbe);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Enable(GL_BLEND);
    // Alpha gets its own factors so that it adds up as coverage: 0.5 drawn over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75, and an opaque target stays at 1. With the colour factors the same case
    // would give 0.5.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Lets a surface pass where its depth equals the stored one. Begin does not touch depth
    // writing.
    gl.DepthFunc(GL_LEQUAL);
}

void WaterRenderer::Draw(const MeshBuffer& mesh, const Matrix4& model, const Material& m, Color color,
                         const Ground& ground)
{
    const GlFunctions& gl = *m_gl;
    gl.UniformMatrix4fv(m_u.model, 1, GL_FALSE, model.m.data());
    gl.ActiveTexture(GL_TEXTURE2);
    gl.BindTexture(GL_TEXTURE_2D, ground.heightTexture);
    gl.ActiveTexture(GL_TEXTURE0);
    // Tells the shader to replace the height lookup with its fixed deep-water depth when no
    // texture is bound.
    gl.Uniform1f(m_u.hasGround, ground.heightTexture != 0 ? 1.0f : 0.0f);
    gl.Uniform3f(m_u.groundOrigin, ground.origin.x, ground.origin.y, ground.origin.z);
    // The y parts turn a stored height into a world height: a sample of 0.25 with size.y 40 and
    // origin.y -5 lies at 0.25 * 40 - 5 = 5.
    gl.Uniform3f(m_u.groundSize, ground.size.x, ground.size.y, ground.size.z);
    const HeightLookup lookup = LookupOf(ground);
    gl.Uniform2f(m_u.groundUvScale, lookup.scale.x, lookup.scale.y);
    gl.Uniform2f(m_u.groundUvOffset, lookup.offset.x, lookup.offset.y);
    SetColor4(gl, m_u.edgeColor, m.GetColor("_EdgeWaterColor", {0.35f, 0.62f, 0.66f, 0.35f}));
    SetColor4(gl, m_u.deepColor, m.GetColor("_UnderWaterColor", color));
    gl.Uniform1f(m_u.transparentDepth, m.GetFloat("_TransparentDepth", 3.0f));
    gl.Uniform1f(m_u.edgeDistance, m.GetFloat("_EdgeWaterDist", 0.6f));
    // The shader divides by the wave length, so it is kept at 0.1 or more.
    gl.Uniform1f(m_u.waveLength, std::max(m.GetFloat("_WaveLength", 6.0f), 0.1f));
    gl.Uniform1f(m_u.waveSteepness, m.GetFloat("_WaveSteepness", 0.12f));
    gl.Uniform1f(m_u.waveSpeed, m.GetFloat("_WaveSpeed", 1.0f));
    const Vector3 direction = m.GetVector("_WaveDirection", {1, 0, 0.4f});
    // The shader normalises this direction, which is undefined for a zero vector. A material value
    // of (0, 5, 0) has no horizontal part and therefore falls back to (1, 0).
    const bool still = std::abs(direction.x) + std::abs(direction.z) < 1e-4f;
    gl.Uniform2f(m_u.waveDirection, still ? 1.0f : direction.x, still ? 0.0f : direction.z);
    gl.Uniform1f(m_u.foamDepth, m.GetFloat("_FoamDepth", 0.8f));
    gl.Uniform1f(m_u.foamStrength, m.GetFloat("_FoamStrength", 1.0f));
    gl.Uniform1f(m_u.foamMoveSpeed, m.GetFloat("_FoamMoveSpeed", 1.0f));
    gl.Uniform1f(m_u.reflectionStrength, m.GetFloat("_ReflectionStrength", 1.0f));
    gl.Uniform1f(m_u.smoothness, m.GetFloat("_Smoothness", 0.8f));
    gl.Uniform1f(m_u.normalTile, m.GetFloat("_NormalTile", 1.0f));
    gl.Uniform1f(m_u.normalSpeed, m.GetFloat("_NormalSpeed", 0.5f));
    mesh.Draw();
}

// Sets fixed values rather than restoring saved ones, so the caller gets GL_LESS whatever was set
// before Begin. The program, the blend factors and the textures on units 2 and 3 stay as they are.
void WaterRenderer::End()
{
    const GlFunctions& gl = *m_gl;
    gl.Disable(GL_BLEND);
    gl.DepthFunc(GL_LESS);
}

} // namespace engine
