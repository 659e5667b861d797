/*
 * Assembles the GLSL of the lit surface shader from shared text behind a header of #defines, and
 * keeps each built variant so that later requests are a lookup. Get turns its arguments into array
 * indices and into matching defines, appends FogFunction, prefixes the result to both stage
 * bodies, links them and records the uniform locations. Both bodies must see the same defines,
 * since these decide which varyings pass between the stages. The depth-only program is built once
 * from complete sources of its own. Building needs the GL context current on the calling thread.
 */
#include "platform/render/SurfacePrograms.h"

#include <string>

namespace engine
{
namespace
{
// Both stages: the fog's function of distance, whichever works it out.
constexpr const char* FogFunction = R"(
uniform float fogDensity;
uniform float fogStart;
uniform float fogEnd;

// The share of a surface's colour that the fog leaves at distance d.
float Visible(float d)
{
#if FOG_MODE == 1
    return clamp((fogEnd - d) / max(fogEnd - fogStart, 1e-4), 0.0, 1.0);
#elif FOG_MODE == 2
    return exp(-fogDensity * d);
#elif FOG_MODE == 3
    return exp(-(fogDensity * d) * (fogDensity * d));
#else
    return 1.0;
#endif
}
)";

// Not a complete shader: the #version line, the defines and Visible() come from Get. SPLAT relies
// on FINE_MESH being set too, because the grain fade reads cameraPosition, declared only there.
// With grainFade = (40, 0.1), a vertex 45 m away gets (45 - 40) * 0.1 = 0.5, half faded. The
// shadow coordinates drop w without dividing by it, so the shadow matrices must be affine.
constexpr const char* VertexBody = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 normalMatrix;
uniform mat4 viewProjection;
out vec3 worldNormal;
#if FINE_MESH
// A terrain's cells are a few pixels on screen and fog changes slowly over them, so its fog and
// view depth are worked out per vertex: the fog's exponential was the dearest term of its pixels.
uniform vec3 cameraPosition;
uniform vec3 cameraForward;
out float viewDepth;
out float visible;
#else
out vec3 worldPosition;
#endif
#if SPLAT
// The splat map's and the grain's coordinates are affine in the ground position, so they are
// exact when interpolated.
uniform vec2 terrainSize;
out vec2 splatUv;
#endif
#if SPLAT && !SPLAT_FAR
uniform vec2 grainTiling; // repeats per metre
uniform vec2 grainFade;   // metres where the grain starts fading, 1 / metres it fades over
out vec2 grainUv;
out float grainFaded;
#endif
#if SHADOW_CASCADES > 0
uniform mat4 shadowMatrix[SHADOW_CASCADES];
uniform float shadowOffset[SHADOW_CASCADES];
out vec3 shadowCoord[SHADOW_CASCADES];
#endif
void main()
{
    vec4 world = model * vec4(position, 1.0);
    worldNormal = mat3(normalMatrix) * normal;
#if FINE_MESH
    vec3 toEye = world.xyz - cameraPosition;
    viewDepth = dot(toEye, cameraForward);
    visible = Visible(length(toEye));
#else
    worldPosition = world.xyz;
#endif
#if SPLAT
    splatUv = position.xz / terrainSize;
#endif
#if SPLAT && !SPLAT_FAR
    grainUv = position.xz * grainTiling;
    // Per vertex: the fade is smooth, and every vertex of a terrain the far variant draws is faded.
    grainFaded = clamp((length(world.xyz - cameraPosition) - grainFade.x) * grainFade.y, 0.0, 1.0);
#endif
#if SHADOW_CASCADES > 0
    // Looked up a little off the surface, along its normal, so it does not shadow itself.
    vec3 n = normalize(worldNormal);
    for (int i = 0; i < SHADOW_CASCADES; ++i)
        shadowCoord[i] = (shadowMatrix[i] * vec4(world.xyz + n * shadowOffset[i], 1.0)).xyz;
#endif
    gl_Position = viewProjection * world;
}
)";

// Lit() takes the last cascade whose start lies before the depth, so cascadeEnds must ascend: with
// ends 10, 30, 80, 200, a depth of 50 passes 10 and 30 and uses shadowCoord[2]. At depth 190 the
// fade is (200 - 190) / 20 = 0.5, so full shadow of strength 0.8 leaves 1 - 0.8 * 0.5 = 0.6 of the
// light. Shadows dim the first light alone. Light directions point the way the light travels,
// hence the minus signs. The cap by maxValue comes after the fog, so it bounds fog colours as
// well.
constexpr const char* FragmentBody = R"(
in vec3 worldNormal;
uniform vec4 albedo;
uniform vec4 slopeTint; // colour of steep ground, alpha its weight (terrains only)
uniform vec3 ambient;
uniform vec3 lightDirection[4];
uniform vec3 lightColor[4];
uniform vec3 fogColor;
uniform float maxValue;
out vec4 fragment;
#if FINE_MESH
in float viewDepth;
in float visible;
#else
in vec3 worldPosition;
uniform vec3 cameraPosition;
uniform vec3 cameraForward;
#endif
#if SPLAT
// A terrain's texture layers, blended by the four weights of its splat map (terrain-wide uv):
// each layer runs between two colours by its channel of one shared grain picture. The grain fades
// to its mean with distance, so the far variant, which has the layers' colours at that mean alone,
// joins the near one without a seam.
in vec2 splatUv;
uniform sampler2D splatMap;
#if SPLAT_FAR
uniform vec3 layerFar[4];
#else
in vec2 grainUv;
in float grainFaded;
uniform sampler2D grain;
uniform vec4 grainMean;
uniform vec3 layerDark[4];
uniform vec3 layerSpan[4]; // each layer's light colour less its dark one
#endif

vec3 Ground()
{
    vec4 w = texture(splatMap, splatUv);
    w /= max(w.x + w.y + w.z + w.w, 1e-3);
    // The layers' colours as the columns of a matrix, weighted: the fewest multiplications.
#if SPLAT_FAR
    return mat4x3(layerFar[0], layerFar[1], layerFar[2], layerFar[3]) * w;
#else
    vec4 g = mix(texture(grain, grainUv), grainMean, grainFaded);
    return mat4x3(layerDark[0], layerDark[1], layerDark[2], layerDark[3]) * w +
           mat4x3(layerSpan[0], layerSpan[1], layerSpan[2], layerSpan[3]) * (w * g);
#endif
}
#endif
#if SHADOW_CASCADES > 0
in vec3 shadowCoord[SHADOW_CASCADES];
uniform sampler2DShadow shadowMap;
uniform vec4 cascadeEnds;
uniform vec2 shadowTexel;
uniform float shadowStrength;

float Lit(float depth)
{
    vec3 c = shadowCoord[0];
#if SHADOW_CASCADES > 1
    c = depth > cascadeEnds.x ? shadowCoord[1] : c;
#endif
#if SHADOW_CASCADES > 2
    c = depth > cascadeEnds.y ? shadowCoord[2] : c;
    c = depth > cascadeEnds.z ? shadowCoord[3] : c;
#endif
#if SOFT_SHADOWS
    // Two filtered comparisons a texel apart on the diagonal: each blends four texels, so the edge
    // is smoothed across both axes at half the lookups of a square of four (a fifth of the frame's
    // work on the software rasteriser).
    vec2 o = shadowTexel * 0.5;
    float s = 0.5 * (texture(shadowMap, c + vec3(-o.x, -o.y, 0.0)) + texture(shadowMap, c + vec3(o.x, o.y, 0.0)));
#else
    float s = texture(shadowMap, c);
#endif
    // Faded out over the last tenth of the shadow distance instead of ending in a line.
    float last = cascadeEnds[SHADOW_CASCADES - 1];
    float fade = clamp((last - depth) / (0.1 * last), 0.0, 1.0);
    return 1.0 - (1.0 - s) * shadowStrength * fade;
}
#endif

void main()
{
    vec3 n = normalize(worldNormal);
#if !FINE_MESH
    vec3 toEye = worldPosition - cameraPosition;
    float viewDepth = dot(toEye, cameraForward);
    float visible = Visible(length(toEye));
#endif
#if SPLAT
    vec3 base = albedo.rgb * Ground();
#else
    vec3 base = mix(albedo.rgb, slopeTint.rgb, slopeTint.a * smoothstep(0.8, 0.6, n.y));
#endif
    // A missing first light has no colour, so it adds nothing.
    float lit = 1.0;
#if SHADOW_CASCADES > 0
    lit = Lit(viewDepth);
#endif
    vec3 light = ambient + lightColor[0] * max(dot(n, -lightDirection[0]), 0.0) * lit;
#if EXTRA_LIGHTS
    // A fixed count, unrolled: a loop over a run-time count with a varying array index made the
    // software rasteriser's pixels about a fifth dearer. Lights that are not there have no colour.
    for (int i = 1; i < 4; ++i)
        light += lightColor[i] * max(dot(n, -lightDirection[i]), 0.0);
#endif
    fragment = vec4(min(mix(fogColor, base * light, visible), vec3(maxValue)), albedo.a);
}
)";

// Carries its own #version line, as no defines are put before it. Position sits at location 0 as
// in VertexBody, so the same vertex arrays feed both programs.
constexpr const char* DepthVertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 model;
uniform mat4 viewProjection;
void main()
{
    gl_Position = viewProjection * (model * vec4(position, 1.0));
}
)";

// No colour output: the depth buffer receives the rasterised depth without any help from the
// shader.
constexpr const char* DepthFragmentSource = R"(#version 330 core
void main()
{
}
)";

// Rounds the cascade count down to 1, 2 or 4 and returns its power of two: 3 gives slot 1, thus
// two cascades, and 0 gives slot 0, thus one. Lit() depends on this, since its branch for more
// than two cascades reads shadowCoord[3].
int CascadeSlot(int cascades)
{
    return cascades >= 4 ? 2 : cascades >= 2 ? 1 : 0;
}

// The strings must match the GLSL names exactly; a misspelt one yields -1, and OpenGL silently
// ignores uploads to that location.
SurfacePrograms::Uniforms FindUniforms(const ShaderProgram& p)
{
    SurfacePrograms::Uniforms u{};
    u.model = p.UniformLocation("model");
    u.normalMatrix = p.UniformLocation("normalMatrix");
    u.viewProjection = p.UniformLocation("viewProjection");
    u.albedo = p.UniformLocation("albedo");
    u.slopeTint = p.UniformLocation("slopeTint");
    u.ambient = p.UniformLocation("ambient");
    // For an array, the plain name gives the location of element 0, so one upload with a count
    // fills the whole array.
    u.lightDirection = p.UniformLocation("lightDirection");
    u.lightColor = p.UniformLocation("lightColor");
    u.cameraPosition = p.UniformLocation("cameraPosition");
    u.cameraForward = p.UniformLocation("cameraForward");
    u.fogColor = p.UniformLocation("fogColor");
    // The density matters to modes 2 and 3, the start and end to mode 1; those a variant does not
    // read may be dropped by the linker and come back as -1.
    u.fogDensity = p.UniformLocation("fogDensity");
    u.fogStart = p.UniformLocation("fogStart");
    u.fogEnd = p.UniformLocation("fogEnd");
    u.maxValue = p.UniformLocation("maxValue");
    u.shadowMatrix = p.UniformLocation("shadowMatrix");
    u.shadowOffset = p.UniformLocation("shadowOffset");
    u.shadowMap = p.UniformLocation("shadowMap");
    u.cascadeEnds = p.UniformLocation("cascadeEnds");
    u.shadowTexel = p.UniformLocation("shadowTexel");
    u.shadowStrength = p.UniformLocation("shadowStrength");
    u.splatMap = p.UniformLocation("splatMap");
    u.grain = p.UniformLocation("grain");
    u.terrainSize = p.UniformLocation("terrainSize");
    u.grainTiling = p.UniformLocation("grainTiling");
    u.grainFade = p.UniformLocation("grainFade");
    u.grainMean = p.UniformLocation("grainMean");
    // Declared in the far splat variant alone, whereas layerDark, layerSpan and the grain uniforms
    // exist in the near one alone.
    u.layerFar = p.UniformLocation("layerFar");
    u.layerDark = p.UniformLocation("layerDark");
    u.layerSpan = p.UniformLocation("layerSpan");
    return u;
}
} // namespace

// The pointer refers into the member array, which never reallocates, so callers may keep it as
// long as this object stays in place. The first request for a combination compiles and links, so
// it costs far more than later ones.
const SurfacePrograms::Variant* SurfacePrograms::Get(int fogMode, Shadows shadows, int cascades,
                                                     bool extraLights, Paint paint)
{
    // Without shadows the count is ignored, so that every value shares one variant instead of
    // building identical copies.
    const int slot = shadows == Shadows::None ? 0 : CascadeSlot(cascades);
    // The mask keeps the fog index within the array's four entries and is repeated in the defines
    // below, so index and shader agree.
    Variant& variant =
        m_variants[static_cast<std::size_t>(fogMode & 3)][static_cast<std::size_t>(shadows)]
                  [static_cast<std::size_t>(slot)][extraLights ? 1 : 0][static_cast<std::size_t>(paint)];
    if (variant.program)
        return &variant;
    if (variant.failed)
        return nullptr;
    // Undoes CascadeSlot: slots 0, 1 and 2 give 1, 2 and 4. Zero compiles the shadow code out of
    // both stages.
    const int cascadeCount = shadows == Shadows::None ? 0 : 1 << slot;
    // GLSL wants #version before anything else, and FogFunction must follow FOG_MODE, which it
    // tests. A new define that varies needs its own array dimension, or different shaders would
    // share an entry.
    const std::string defines =
        "#version 330 core\n#define FOG_MODE " + std::to_string(fogMode & 3) + "\n#define SHADOW_CASCADES " +
        std::to_string(cascadeCount) + "\n#define SOFT_SHADOWS " + (shadows == Shadows::Soft ? "1" : "0") +
        "\n#define EXTRA_LIGHTS " + (extraLights ? "1" : "0") + "\n#define FINE_MESH " +
        (paint != Paint::None ? "1" : "0") + "\n#define SPLAT " +
        (paint == Paint::Splat || paint == Paint::SplatFar ? "1" : "0") + "\n#define SPLAT_FAR " +
        (paint == Paint::SplatFar ? "1" : "0") + "\n" + FogFunction;
    variant.program = ShaderProgram::Create(*m_gl, defines + VertexBody, defines + FragmentBody);
    if (!variant.program)
    {
        // Remembered so that the next call returns null at once instead of compiling again.
        variant.failed = true;
        return nullptr;
    }
    variant.uniforms = FindUniforms(*variant.program);
    return &variant;
}

// Returns null when the build failed, on the first call and on each later one.
const ShaderProgram* SurfacePrograms::DepthProgram()
{
    // Both flags are needed: a null program alone could mean either not yet built or failed.
    if (!m_depthProgram && !m_depthFailed)
    {
        m_depthProgram = ShaderProgram::Create(*m_gl, DepthVertexSource, DepthFragmentSource);
        m_depthFailed = m_depthProgram == nullptr;
    }
    return m_depthProgram.get();
}

} // namespace engine
