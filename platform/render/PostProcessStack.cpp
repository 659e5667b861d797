#include "platform/render/PostProcessStack.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine
{
namespace
{
// One triangle over the viewport; uv runs 0..1 across it.
constexpr const char* FullScreenVertex = R"(
out vec2 uv;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The composite's triangle also works out the exposure, which is the same for every pixel: three
// vertices read the adapted brightness instead of every pixel. Without exposure it is the plain
// triangle, so a variant that only stretches the scene carries nothing more to its pixels.
constexpr const char* CompositeVertex = R"(
out vec2 uv;
#if EXPOSURE
flat out float scale;
uniform sampler2D adapted;
uniform float exposure;
uniform float exposureMin;
uniform float exposureMax;
float ExposureScale()
{
#if EXPOSURE == 2
    // Middle grey (0.18) for the average brightness, scaled by the exposure value.
    float average = texelFetch(adapted, ivec2(0, 0), 0).r;
    return clamp(0.18 / max(average, 1e-4), exposureMin, exposureMax) * exposure;
#else
    return exposure;
#endif
}
#endif
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = p;
#if EXPOSURE
    scale = ExposureScale();
#endif
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Average log brightness of the scene over a coarse grid of 32 x 18 cells, 4 x 4 taps each. The
// cells lie in one row of 576 pixels rather than a 32 x 18 picture: the rasteriser shares a pass
// out among its threads by 64-pixel squares, and a row of them keeps nine threads busy where a
// small square would keep one.
constexpr const char* LuminanceFragment = R"(
uniform sampler2D source;
uniform vec2 tap; // a quarter of a cell in uv
out vec4 fragment;
void main()
{
    int cell = int(gl_FragCoord.x);
    vec2 uv = (vec2(cell % 32, cell / 32) + 0.5) * vec2(1.0 / 32.0, 1.0 / 18.0);
    float sum = 0.0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            vec3 c = texture(source, uv + (vec2(x, y) - 1.5) * tap).rgb;
            sum += log(max(dot(c, vec3(0.2126, 0.7152, 0.0722)), 1e-4));
        }
    fragment = vec4(sum / 16.0);
}
)";

// The adapted brightness moves towards the scene's average a little every frame. The one pixel
// averages the log brightness itself: cheaper than mipmaps, each level of which is a pass of its
// own on the software rasteriser, and exact where a level of odd size would drop texels.
constexpr const char* AdaptFragment = R"(
uniform sampler2D luminance; // 576 x 1: 32 x 18 cells' log brightness
uniform sampler2D previous;
uniform float rate;          // 0..1 of the way this frame
out vec4 fragment;
void main()
{
    // Each lookup between two texels averages them.
    float sum = 0.0;
    for (int i = 0; i < 288; ++i)
        sum += textureLod(luminance, vec2((float(i) + 0.5) / 288.0, 0.5), 0.0).r;
    float average = exp(sum / 288.0);
    float last = texelFetch(previous, ivec2(0, 0), 0).r;
    fragment = vec4(mix(last, average, rate));
}
)";

// Thin-lens depth of field at quarter resolution: each pixel gathers a disk of taps as wide as its
// circle of confusion and keeps in alpha how much of it the composite blends in: none where the
// picture is in focus. What is that sharp skips the disk.
constexpr const char* DepthOfFieldFragment = R"(
in vec2 uv;
uniform sampler2D source;
uniform sampler2D depth;
uniform vec2 pixel;        // one pixel in uv
uniform float nearPlane;
uniform float farPlane;
uniform float focus;       // metres
uniform float lensScale;   // pixels of blur per unit of |focus - d| / d
uniform float maxRadius;   // pixels
out vec4 fragment;
const vec2 disk[16] = vec2[](
    vec2(0.18, 0.0), vec2(-0.2, 0.27), vec2(0.05, -0.46), vec2(0.36, 0.42),
    vec2(-0.6, -0.12), vec2(0.58, -0.34), vec2(-0.22, 0.69), vec2(-0.38, -0.66),
    vec2(0.8, 0.2), vec2(-0.8, 0.36), vec2(0.3, -0.85), vec2(0.32, 0.88),
    vec2(-0.95, -0.3), vec2(0.98, -0.2), vec2(-0.5, 0.87), vec2(-0.12, -1.0));
float Radius(vec2 at)
{
    float z = texture(depth, at).r * 2.0 - 1.0;
    float d = 2.0 * nearPlane * farPlane / (farPlane + nearPlane - z * (farPlane - nearPlane));
    return min(lensScale * abs(focus - d) / max(d, 1e-3), maxRadius);
}
void main()
{
    float r = Radius(uv);
    vec3 sum = texture(source, uv).rgb;
    if (r < 0.5)
    {
        fragment = vec4(sum / (1.0 + sum), 0.0);
        return;
    }
    for (int i = 0; i < 16; ++i)
        sum += texture(source, uv + disk[i] * r * pixel).rgb;
    sum /= 17.0;
    fragment = vec4(sum / (1.0 + sum), clamp(r - 0.5, 0.0, 1.0));
}
)";

// One direction of a separable blur: nine taps, weights of a Gaussian.
constexpr const char* BlurFragment = R"(
in vec2 uv;
uniform sampler2D source;
uniform vec2 stride; // uv between taps
out vec4 fragment;
void main()
{
    const float w[5] = float[](0.2270, 0.1946, 0.1216, 0.0541, 0.0162);
    vec3 sum = texture(source, uv).rgb * w[0];
    for (int i = 1; i < 5; ++i)
        sum += (texture(source, uv + stride * float(i)).rgb +
                texture(source, uv - stride * float(i)).rgb) * w[i];
    fragment = vec4(sum, 1.0);
}
)";

// Exposure, depth of field, tone mapping, grading and vignette in one pass, which also stretches
// a scene drawn smaller to the output unless FXAA follows; the variant's defines leave out what is
// off. Before FXAA it keeps the brightness in alpha, so FXAA's neighbours need no arithmetic.
constexpr const char* CompositeFragment = R"(
in vec2 uv;
#if EXPOSURE
flat in float scale;
#endif
uniform sampler2D source;
uniform sampler2D blurred; // quarter-size depth of field as c / (1 + c), blend weight in alpha
uniform float saturation;
uniform float contrast;
uniform vec3 filterColor;
uniform vec3 vignetteColor;
uniform float vignetteIntensity;
uniform float vignetteSmoothness;
uniform float aspect;
out vec4 fragment;
vec3 Aces(vec3 x)
{
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
vec3 Neutral(vec3 x)
{
    float peak = max(max(x.r, x.g), x.b);
    return x / (1.0 + peak);
}
void main()
{
#if SAME_SIZE
    // A picture of the output's size is read texel for texel: a fetch costs far less than a
    // filtered lookup on the software rasteriser.
    vec3 c = texelFetch(source, ivec2(gl_FragCoord.xy), 0).rgb;
#else
    vec3 c = texture(source, uv).rgb;
#endif
#if DEPTH_OF_FIELD
    vec4 b = texture(blurred, uv);
    c = mix(c, b.rgb / max(1.0 - b.rgb, 1.0 / 256.0), b.a);
#endif
#if EXPOSURE
    c *= scale;
#endif
#if TONEMAP == 1
    c = Neutral(c);
#elif TONEMAP == 2
    c = Aces(c);
#endif
#if GRADING
    c *= filterColor;
    float grey = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(grey), c, saturation);
    c = (c - 0.18) * contrast + 0.18;
#endif
#if VIGNETTE
    vec2 d = (uv - 0.5) * vec2(aspect, 1.0);
    float edge = smoothstep(0.8 - vignetteSmoothness, 0.8, length(d) * (0.6 + vignetteIntensity));
    c = mix(c, vignetteColor, edge * vignetteIntensity);
#endif
    c = max(c, 0.0);
#if BRIGHTNESS_IN_ALPHA
    fragment = vec4(c, dot(min(c, 1.0), vec3(0.299, 0.587, 0.114)));
#else
    fragment = vec4(c, 1.0);
#endif
}
)";

// Fast approximate anti-aliasing on the graded picture, at its own size, stretching it to the
// output if the scene was drawn smaller. The brightness of the four diagonal neighbours (alpha)
// gives the edge's direction, and two taps along the edge are averaged where the neighbourhood is
// not flat. Only that safe two-tap blend is used: the wider four-tap one needs a range check and
// two more filtered lookups, each of which costs the software rasteriser more than the rest.
constexpr const char* FxaaFragment = R"(
in vec2 uv;
uniform sampler2D source;
uniform vec2 sourcePixel; // one texel of the source in uv
out vec4 fragment;
float LumaAt(ivec2 p, ivec2 last)
{
    return texelFetch(source, clamp(p, ivec2(0), last), 0).a;
}
void main()
{
    ivec2 last = textureSize(source, 0) - 1;
#if SAME_SIZE
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 centre = texelFetch(source, p, 0).rgb;
#else
    ivec2 p = ivec2(uv / sourcePixel);
    vec3 centre = texture(source, uv).rgb;
#endif
    float nw = LumaAt(p + ivec2(-1, -1), last);
    float ne = LumaAt(p + ivec2(1, -1), last);
    float sw = LumaAt(p + ivec2(-1, 1), last);
    float se = LumaAt(p + ivec2(1, 1), last);
    float lo = min(min(nw, ne), min(sw, se));
    float hi = max(max(nw, ne), max(sw, se));
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * sourcePixel;
    vec3 along = 0.5 * (texture(source, uv - dir * (1.0 / 6.0)).rgb +
                        texture(source, uv + dir * (1.0 / 6.0)).rgb);
    // Flat neighbourhoods keep their pixel; no branch, as the rasteriser would run both sides.
    fragment = vec4(mix(centre, along, step(max(1.0 / 32.0, hi * 0.125), hi - lo)), 1.0);
}
)";

// Composite variant key bits.
constexpr unsigned ExposureFixed = 1u, ExposureAuto = 2u, ToneNeutral = 4u, ToneAces = 8u, Grading = 16u,
                   Vignette = 32u, DepthOfFieldBlend = 64u, SameSize = 128u, BeforeFxaa = 256u;

// Half of a picture's side, at least one pixel: the size the pause blur works at.
int Half(int pixels)
{
    return std::max(1, pixels / 2);
}

// A quarter of a picture's side, at least one pixel: the size depth of field gathers at. Its blur
// is wider than a quarter pixel wherever it shows, and a quarter of the pixels costs a quarter of
// the taps.
int Quarter(int pixels)
{
    return std::max(1, pixels / 4);
}

// Largest blur of each kernel size, pixels at 720 rows.
constexpr float KernelRadius[] = {4.0f, 8.0f, 12.0f, 18.0f};
// Height of the sensor the focal length refers to, millimetres.
constexpr float SensorHeight = 24.0f;

bool Exposes(const PostProcessLayer& layer)
{
    return layer.Exposure().enabled;
}
} // namespace

bool PostProcessStack::Needed(const PostProcessLayer* layer, bool scaled, int samples)
{
    return (layer && layer->AnyEffect()) || scaled || samples > 1;
}

std::unique_ptr<PostProcessStack> PostProcessStack::Create(const GlFunctions& gl)
{
    std::unique_ptr<PostProcessStack> stack(new PostProcessStack(gl));
    // The copy variant proves the shared parts build; the others are built on first use.
    if (!stack->Composite(0))
        return nullptr;
    gl.GenVertexArrays(1, &stack->m_emptyVertexArray);
    return stack;
}

PostProcessStack::~PostProcessStack()
{
    if (m_emptyVertexArray != 0)
        m_gl->DeleteVertexArrays(1, &m_emptyVertexArray);
}

GLint PostProcessStack::Program::operator[](const char* name) const
{
    const auto found = uniforms.find(name);
    return found == uniforms.end() ? -1 : found->second;
}

std::unique_ptr<PostProcessStack::Program>
PostProcessStack::Build(const char* fragmentSource, const std::string& defines,
                        std::initializer_list<const char*> uniformNames, const char* vertexSource)
{
    auto program = std::make_unique<Program>();
    const std::string header = "#version 330 core\n" + defines;
    program->program = ShaderProgram::Create(*m_gl, header + (vertexSource ? vertexSource : FullScreenVertex),
                                             header + fragmentSource);
    if (!program->program)
        return nullptr;
    for (const char* name : uniformNames)
        program->uniforms[name] = program->program->UniformLocation(name);
    return program;
}

const PostProcessStack::Program* PostProcessStack::Composite(unsigned key)
{
    std::unique_ptr<Program>& slot = m_composites[key];
    if (!slot)
    {
        const std::string defines = std::string("#define EXPOSURE ") +
                                    (key & ExposureAuto    ? "2"
                                     : key & ExposureFixed ? "1"
                                                           : "0") +
                                    "\n#define TONEMAP " +
                                    (key & ToneAces      ? "2"
                                     : key & ToneNeutral ? "1"
                                                         : "0") +
                                    "\n#define GRADING " + (key & Grading ? "1" : "0") +
                                    "\n#define VIGNETTE " + (key & Vignette ? "1" : "0") +
                                    "\n#define DEPTH_OF_FIELD " + (key & DepthOfFieldBlend ? "1" : "0") +
                                    "\n#define SAME_SIZE " + (key & SameSize ? "1" : "0") +
                                    "\n#define BRIGHTNESS_IN_ALPHA " + (key & BeforeFxaa ? "1" : "0") + "\n";
        slot = Build(CompositeFragment, defines,
                     {"source", "adapted", "blurred", "exposure", "exposureMin", "exposureMax", "saturation",
                      "contrast", "filterColor", "vignetteColor", "vignetteIntensity", "vignetteSmoothness",
                      "aspect"},
                     CompositeVertex);
    }
    return slot.get();
}

const PostProcessStack::Program* PostProcessStack::Fxaa(bool sameSize)
{
    std::unique_ptr<Program>& slot = m_fxaa[sameSize ? 1 : 0];
    if (!slot)
        slot = Build(FxaaFragment, sameSize ? "#define SAME_SIZE 1\n" : "#define SAME_SIZE 0\n",
                     {"source", "sourcePixel"});
    return slot.get();
}

EffectTarget* PostProcessStack::Target(std::unique_ptr<EffectTarget>& slot,
                                       const EffectTarget::Format& format)
{
    if (!slot || !(slot->GetFormat() == format))
        slot = EffectTarget::Create(*m_gl, format);
    return slot.get();
}

GLuint PostProcessStack::BeginScene(const Frame& frame)
{
    const bool depth = frame.layer && frame.layer->DepthOfField().active;
    EffectTarget* scene = Target(m_scene, {frame.sceneWidth, frame.sceneHeight, frame.highDynamicRange, depth,
                                           std::max(frame.samples, 1)});
    return scene ? scene->DrawFramebuffer() : 0;
}

void PostProcessStack::DrawPass(const Program& program, GLuint framebuffer, int width, int height)
{
    const GlFunctions& gl = *m_gl;
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.Viewport(0, 0, width, height);
    gl.BindVertexArray(m_emptyVertexArray);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.BindVertexArray(0);
    (void)program;
    ++m_lastPasses;
}

GLuint PostProcessStack::Exposure(const Frame& frame, GLuint scene)
{
    const GlFunctions& gl = *m_gl;
    if (!m_luminanceProgram)
        m_luminanceProgram = Build(LuminanceFragment, "", {"source", "tap"});
    if (!m_adaptProgram)
        m_adaptProgram = Build(AdaptFragment, "", {"luminance", "previous", "rate"});
    EffectTarget* luminance = Target(m_luminance, {576, 1, true, false, 1});
    EffectTarget* a = Target(m_adapted[0], {1, 1, true, false, 1});
    EffectTarget* b = Target(m_adapted[1], {1, 1, true, false, 1});
    if (!m_luminanceProgram || !m_adaptProgram || !luminance || !a || !b)
        return 0;
    const Program& lum = *m_luminanceProgram;
    lum.program->Use();
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, scene);
    gl.Uniform1i(lum["source"], 0);
    gl.Uniform2f(lum["tap"], 1.0f / 128.0f, 1.0f / 72.0f);
    DrawPass(lum, luminance->DrawFramebuffer(), 576, 1);

    const ExposureSettings& settings = frame.layer->Exposure();
    const int next = 1 - m_adaptedCurrent;
    const Program& adapt = *m_adaptProgram;
    adapt.program->Use();
    gl.BindTexture(GL_TEXTURE_2D, luminance->ColorTexture());
    gl.Uniform1i(adapt["luminance"], 0);
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, m_adapted[static_cast<std::size_t>(m_adaptedCurrent)]->ColorTexture());
    gl.Uniform1i(adapt["previous"], 1);
    // The first frame takes the scene's brightness at once; later ones ease towards it.
    const float rate = m_adaptedFresh ? 1.0f : 1.0f - std::exp(-settings.adaptationSpeed * frame.deltaTime);
    gl.Uniform1f(adapt["rate"], rate);
    DrawPass(adapt, m_adapted[static_cast<std::size_t>(next)]->DrawFramebuffer(), 1, 1);
    gl.ActiveTexture(GL_TEXTURE0);
    m_adaptedCurrent = next;
    m_adaptedFresh = false;
    return m_adapted[static_cast<std::size_t>(next)]->ColorTexture();
}

GLuint PostProcessStack::DepthOfField(const Frame& frame, GLuint scene)
{
    const GlFunctions& gl = *m_gl;
    if (!m_depthOfField)
        m_depthOfField =
            Build(DepthOfFieldFragment, "",
                  {"source", "depth", "pixel", "nearPlane", "farPlane", "focus", "lensScale", "maxRadius"});
    const int width = Quarter(frame.sceneWidth);
    const int height = Quarter(frame.sceneHeight);
    // 8-bit, which the composite's lookup reads far faster than float: the gathered colours, above
    // 1 where the scene is bright, are kept as c / (1 + c).
    EffectTarget* out = Target(m_ping, {width, height, false, false, 1});
    if (!m_depthOfField || !out)
        return 0;
    const DepthOfFieldSettings& dof = frame.layer->DepthOfField();
    const float heightScale = static_cast<float>(frame.sceneHeight) / 720.0f;
    // Blur circle on the sensor for a point at distance d when focused at s, lens of focal length f
    // and f-number N: f^2 / (N (s - f)) x |s - d| / d; in pixels over the sensor's height.
    const float f = std::max(dof.focalLength, 0.05f) / 1000.0f;
    const float s = std::max(dof.focusDistance, f * 1.01f);
    const float aperture = std::max(dof.aperture, 0.1f);
    const float lensScale =
        f * f / (aperture * (s - f)) / (SensorHeight / 1000.0f) * static_cast<float>(frame.sceneHeight);
    const Program& p = *m_depthOfField;
    p.program->Use();
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, m_scene->DepthTexture());
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, scene);
    gl.Uniform1i(p["source"], 0);
    gl.Uniform1i(p["depth"], 1);
    gl.Uniform2f(p["pixel"], 1.0f / static_cast<float>(frame.sceneWidth),
                 1.0f / static_cast<float>(frame.sceneHeight));
    gl.Uniform1f(p["nearPlane"], frame.nearPlane);
    gl.Uniform1f(p["farPlane"], frame.farPlane);
    gl.Uniform1f(p["focus"], s);
    gl.Uniform1f(p["lensScale"], lensScale);
    gl.Uniform1f(p["maxRadius"], KernelRadius[static_cast<int>(dof.kernelSize) & 3] * heightScale);
    DrawPass(p, out->DrawFramebuffer(), width, height);
    return out->ColorTexture();
}

GLuint PostProcessStack::Blur(const Frame& frame, GLuint source)
{
    const GlFunctions& gl = *m_gl;
    if (!m_blur)
        m_blur = Build(BlurFragment, "", {"source", "stride"});
    // Ping may hold the depth of field's result, which is this pass's source.
    std::unique_ptr<EffectTarget>& first = source == (m_ping ? m_ping->ColorTexture() : 0) ? m_pong : m_ping;
    std::unique_ptr<EffectTarget>& second = &first == &m_ping ? m_pong : m_ping;
    const int width = Half(frame.sceneWidth);
    const int height = Half(frame.sceneHeight);
    const EffectTarget::Format format{width, height, frame.highDynamicRange, false, 1};
    EffectTarget* across = Target(first, format);
    EffectTarget* down = Target(second, format);
    if (!m_blur || !across || !down)
        return source;
    // Radius in pixels of the half-size picture; four taps each side.
    const float radius = frame.layer->Blur().radius * static_cast<float>(height) / 720.0f;
    const float step = std::max(radius, 0.0f) / 4.0f;
    const Program& p = *m_blur;
    p.program->Use();
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Uniform1i(p["source"], 0);
    gl.BindTexture(GL_TEXTURE_2D, source);
    gl.Uniform2f(p["stride"], step / static_cast<float>(width), 0.0f);
    DrawPass(p, across->DrawFramebuffer(), width, height);
    gl.BindTexture(GL_TEXTURE_2D, across->ColorTexture());
    gl.Uniform2f(p["stride"], 0.0f, step / static_cast<float>(height));
    DrawPass(p, down->DrawFramebuffer(), width, height);
    return down->ColorTexture();
}

void PostProcessStack::Finish(const Frame& frame, GLuint output)
{
    const GlFunctions& gl = *m_gl;
    m_lastPasses = 0;
    if (!m_scene)
        return;
    m_scene->Resolve();
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.DepthMask(GL_FALSE);
    const PostProcessLayer* layer = frame.layer;
    GLuint color = m_scene->ColorTexture();
    GLuint adapted = 0;
    if (layer && Exposes(*layer) && layer->Exposure().automatic)
        adapted = Exposure(frame, color);
    GLuint blurred = 0;
    if (layer && layer->DepthOfField().active)
        blurred = DepthOfField(frame, color);
    if (layer && layer->Blur().active && layer->Blur().radius > 0.0f)
    {
        // The whole picture blurred: depth of field would not show under it.
        color = Blur(frame, blurred != 0 ? blurred : color);
        blurred = 0;
    }

    unsigned key = 0;
    if (layer)
    {
        if (Exposes(*layer))
            key |= adapted != 0 ? ExposureAuto : ExposureFixed;
        if (frame.highDynamicRange && !frame.outputHighDynamicRange)
            key |= layer->GetToneMapper() == ToneMapper::Aces      ? ToneAces
                   : layer->GetToneMapper() == ToneMapper::Neutral ? ToneNeutral
                                                                   : 0u;
        key |= layer->ColorGrading().active ? Grading : 0u;
        key |= layer->Vignette().active ? Vignette : 0u;
        key |= blurred != 0 ? DepthOfFieldBlend : 0u;
    }
    // A blurred picture has no edges left to smooth.
    const bool fxaa =
        layer && layer->Antialiasing() == AntialiasingMode::Fxaa && color == m_scene->ColorTexture();
    // FXAA works at the scene's size and stretches it to the output; otherwise the composite does.
    const int width = fxaa ? frame.sceneWidth : frame.outputWidth;
    const int height = fxaa ? frame.sceneHeight : frame.outputHeight;
    // The whole blur is half size.
    const bool sameSize =
        color == m_scene->ColorTexture() && frame.sceneWidth == width && frame.sceneHeight == height;
    key |= sameSize ? SameSize : 0u;
    key |= fxaa ? BeforeFxaa : 0u;
    // Targets and programs first: creating them changes texture bindings.
    EffectTarget* graded = fxaa ? Target(m_graded, {width, height, false, false, 1}) : nullptr;
    if (fxaa)
        Fxaa(frame.sceneWidth == frame.outputWidth && frame.sceneHeight == frame.outputHeight);
    const Program* composite = Composite(key);
    if (!composite)
        return;
    const Program& c = *composite;
    c.program->Use();
    gl.ActiveTexture(GL_TEXTURE2);
    gl.BindTexture(GL_TEXTURE_2D, blurred);
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, adapted);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, color);
    gl.Uniform1i(c["source"], 0);
    gl.Uniform1i(c["adapted"], 1);
    gl.Uniform1i(c["blurred"], 2);
    if (layer)
    {
        const ExposureSettings& e = layer->Exposure();
        gl.Uniform1f(c["exposure"], std::clamp(e.exposure, 0.0f, 5.0f));
        gl.Uniform1f(c["exposureMin"], e.minimum);
        gl.Uniform1f(c["exposureMax"], e.maximum);
        const ColorGradingSettings& g = layer->ColorGrading();
        gl.Uniform1f(c["saturation"], std::clamp(g.saturation, 0.0f, 2.0f));
        gl.Uniform1f(c["contrast"], std::clamp(g.contrast, 0.0f, 2.0f));
        // Temperature shifts red against blue around the filter colour.
        const float t = std::clamp(g.temperature, -1.0f, 1.0f) * 0.2f;
        gl.Uniform3f(c["filterColor"], g.colorFilter.r * (1.0f + t), g.colorFilter.g,
                     g.colorFilter.b * (1.0f - t));
        const VignetteSettings& v = layer->Vignette();
        gl.Uniform3f(c["vignetteColor"], v.color.r, v.color.g, v.color.b);
        gl.Uniform1f(c["vignetteIntensity"], std::clamp(v.intensity, 0.0f, 1.0f));
        gl.Uniform1f(c["vignetteSmoothness"], std::clamp(v.smoothness, 0.01f, 1.0f));
        gl.Uniform1f(c["aspect"],
                     static_cast<float>(frame.outputWidth) / static_cast<float>(frame.outputHeight));
    }
    const Program* fxaaProgram =
        fxaa ? Fxaa(frame.sceneWidth == frame.outputWidth && frame.sceneHeight == frame.outputHeight)
             : nullptr;
    if (!graded || !fxaaProgram)
    {
        DrawPass(c, output, frame.outputWidth, frame.outputHeight);
        gl.DepthMask(GL_TRUE);
        return;
    }
    DrawPass(c, graded->DrawFramebuffer(), width, height);
    const Program& f = *fxaaProgram;
    f.program->Use();
    gl.BindTexture(GL_TEXTURE_2D, graded->ColorTexture());
    gl.Uniform1i(f["source"], 0);
    gl.Uniform2f(f["sourcePixel"], 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    DrawPass(f, output, frame.outputWidth, frame.outputHeight);
    gl.DepthMask(GL_TRUE);
}

} // namespace engine
