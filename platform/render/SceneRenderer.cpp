#include "platform/render/SceneRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/HeightGridShape.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshShape.h"
#include "platform/postfx/PostProcessLayer.h"
#include "platform/render/BoxTests.h"
#include "platform/render/CaptureTiles.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/ImageEncoder.h"
#include "platform/render/SkyArea.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace engine
{
namespace
{
constexpr int MaxLights = 4;
// Largest value a 16-bit float colour buffer holds.
constexpr float HalfFloatMax = 65504.0f;
// Largest size on screen of a terrain cell before the terrain switches to finer detail, pixels.
constexpr float TerrainCellPixels = 24.0f;

// Shadow map tile sizes of the quality settings' resolutions.
constexpr int ShadowTileSizes[] = {512, 1024, 2048, 4096};
// Metres of the grid the shadow casters' eye is snapped to (their detail and reach): coarse, as
// the slices' own steps are, so a driving eye does not make the ground's tiles be drawn every frame.
constexpr float ShadowEyeStep = 8.0f;

Vector3 SnappedToGrid(Vector3 v, float step)
{
    return {std::round(v.x / step) * step, std::round(v.y / step) * step, std::round(v.z / step) * step};
}
// Metres from the eye over which a painted terrain's grain fades to its mean colours; terrains
// wholly beyond the end are drawn with the far variant, which has no grain to look up.
constexpr float GrainFadeStart = 350.0f;
constexpr float GrainFadeEnd = 700.0f;

// Colour of steep terrain: bare rock shows where slopes are too steep for grass.
constexpr Color RockTint{0.42f, 0.38f, 0.34f, 0.85f};

// Share of the fog at distance `d` (0 none .. 1 only fog).
float FogAmount(const RenderSettings& s, float d)
{
    if (!s.fog)
        return 0.0f;
    switch (s.fogMode)
    {
    case FogMode::Linear:
        return 1.0f -
               std::clamp((s.fogEndDistance - d) / std::max(s.fogEndDistance - s.fogStartDistance, 1e-4f),
                          0.0f, 1.0f);
    case FogMode::Exponential:
        return 1.0f - std::exp(-s.fogDensity * d);
    case FogMode::ExponentialSquared:
        return 1.0f - std::exp(-(s.fogDensity * d) * (s.fogDensity * d));
    }
    return 0.0f;
}

// Water surfaces are shaded by their own pass and cast no shadows.
bool IsWater(const MeshShape& shape)
{
    const std::shared_ptr<Material>& material = shape.GetMaterial();
    return material && material->ShaderName() == WaterRenderer::ShaderName;
}

std::uint64_t KeyOf(Handle handle)
{
    return (static_cast<std::uint64_t>(handle.index) << 32) | handle.generation;
}

std::optional<ImageFormat> FormatOfFile(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (ImageFormat format : {ImageFormat::Exr, ImageFormat::Jpg, ImageFormat::Png, ImageFormat::Tga})
        if (extension == ImageEncoder::Extension(format))
            return format;
    return std::nullopt;
}

} // namespace

struct SceneRenderer::Lighting
{
    Color ambient;
    const Light* shadowCaster = nullptr; ///< first in the arrays when set
    int count = 0;
    std::array<float, MaxLights * 3> directions{};
    std::array<float, MaxLights * 3> colors{};
    const RenderSettings* settings = nullptr;
};

SceneRenderer::SceneRenderer(Engine& engine, RenderSurface& surface) : m_engine(engine), m_surface(surface) {}

std::unique_ptr<SceneRenderer> SceneRenderer::Create(Engine& engine, RenderSurface& surface)
{
    std::unique_ptr<SceneRenderer> renderer(new SceneRenderer(engine, surface));
    renderer->FollowScreen();
    if (!surface.BeginFrame() || !renderer->Build())
    {
        Log::Error("The scene renderer could not be created");
        return nullptr;
    }
    FrameCapture::Of(engine).Clear();
    SceneRenderer* raw = renderer.get();
    engine.SetRenderer([raw] { raw->RenderFrame(); });
    return renderer;
}

bool SceneRenderer::Build()
{
    const GlFunctions& gl = m_surface.Gl();
    GraphicsDevice::Read(gl);
    m_programs = std::make_unique<SurfacePrograms>(gl);
    m_lighting = std::make_unique<Lighting>();
    const ShaderProgram* depth = m_programs->DepthProgram();
    if (depth)
    {
        m_depthModel = depth->UniformLocation("model");
        m_depthViewProjection = depth->UniformLocation("viewProjection");
    }
    m_sky = SkyRenderer::Create(gl);
    m_clouds = CloudRenderer::Create(gl);
    m_probes = std::make_unique<ReflectionProbeRenderer>(gl);
    m_probePass = ProbeReflectionPass::Create(gl);
    m_canvas = CanvasRenderer::Create(gl);
    m_post = PostProcessStack::Create(gl);
    m_waterRenderer = WaterRenderer::Create(gl);
    m_billboards = BillboardRenderer::Create(gl);
    m_terrainTextures = std::make_unique<TerrainTextures>(gl);
    m_vegetation = VegetationRenderer::Create(gl);
    m_shapeMeshes[static_cast<int>(MeshKind::Box)] = MeshBuffer::Create(gl, MeshData::Box());
    m_shapeMeshes[static_cast<int>(MeshKind::Sphere)] = MeshBuffer::Create(gl, MeshData::Sphere());
    m_shapeMeshes[static_cast<int>(MeshKind::Cylinder)] = MeshBuffer::Create(gl, MeshData::Cylinder());
    m_shapeMeshes[static_cast<int>(MeshKind::Plane)] = MeshBuffer::Create(gl, MeshData::Plane());
    return depth && m_programs->Get(0, SurfacePrograms::Shadows::None, 1, false) && m_post &&
           m_waterRenderer && m_billboards && m_vegetation && m_sky && m_clouds && m_probePass && m_canvas &&
           std::all_of(m_shapeMeshes.begin(), m_shapeMeshes.end(),
                       [](const auto& m) { return m != nullptr; });
}

SceneRenderer::~SceneRenderer()
{
    // The engine may already be gone when the renderer outlives it.
    if (Engine::Current() == &m_engine)
        m_engine.SetRenderer({});
    m_surface.BeginFrame(); // GPU objects are released in the surface's context
}

void SceneRenderer::FollowScreen()
{
    const Vector2 screen = ui::Screen::Size(m_engine);
    m_surface.FollowScreen(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

void SceneRenderer::RenderFrame()
{
    FollowScreen();
    if (!m_surface.BeginFrame())
        return;
    const auto frameStart = std::chrono::steady_clock::now();
    m_profile.BeginFrame(m_surface.Gl());
    DropStaleResources();
    // Probe pictures first: every camera of the frame may reflect them.
    m_drawingProbes = true;
    m_probes->Update(m_engine, [this](Camera& camera, GLuint framebuffer, int size, bool hdr)
                     { RenderCamera(camera, framebuffer, size, size, hdr); });
    m_drawingProbes = false;
    m_profile.EndPass(m_surface.Gl(), "Probes");
    const std::vector<Camera*> cameras = Camera::AllByDepth(m_engine);
    // Texture cameras first, so screen cameras of the same frame could show their pictures.
    for (Camera* camera : cameras)
        if (RenderTexture* texture = camera->TargetTexture())
            if (RenderTarget* target = TargetFor(*texture))
                RenderCamera(*camera, target->Framebuffer(), target->Width(), target->Height(),
                             target->HighDynamicRange());
    const int width = m_surface.Width();
    const int height = m_surface.Height();
    bool screenDrawn = false;
    for (Camera* camera : cameras)
        if (camera->TargetTexture() == nullptr)
        {
            camera->SetScreenSize(width, height);
            m_sceneScale = m_scaler.Scale();
            RenderCamera(*camera, m_surface.Framebuffer(), width, height, false);
            m_sceneScale = 1.0f;
            screenDrawn = true;
        }
    const GlFunctions& gl = m_surface.Gl();
    if (!screenDrawn)
    {
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_surface.Framebuffer());
        gl.Viewport(0, 0, width, height);
        gl.Disable(GL_SCISSOR_TEST);
        gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    m_canvas->Draw(m_engine, m_surface.Framebuffer(), width, height);
    m_profile.EndPass(gl, "UI", m_canvas->LastStats().drawCalls);
    ServeCaptures();
    m_surface.Present();
    UpdateResolutionScale(frameStart);
}

void SceneRenderer::RenderCamera(Camera& camera, GLuint framebuffer, int width, int height, bool targetHdr,
                                 const ViewPart* part)
{
    const GlFunctions& gl = m_surface.Gl();
    m_counts = {};
    const PostProcessLayer* layer = camera.Object().GetComponent<PostProcessLayer>();
    if (layer && !layer->Enabled())
        layer = nullptr;
    PostProcessStack::Frame frame;
    frame.layer = layer;
    frame.outputWidth = width;
    frame.outputHeight = height;
    frame.sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * m_sceneScale)));
    frame.sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * m_sceneScale)));
    frame.samples = SampleCount(camera);
    // Effects work on the scene's real brightness; tone mapping brings it down at the end.
    frame.highDynamicRange = camera.AllowHDR() && layer != nullptr;
    frame.outputHighDynamicRange = targetHdr && camera.AllowHDR();
    frame.nearPlane = camera.NearClipPlane();
    frame.farPlane = camera.FarClipPlane();
    frame.deltaTime = std::clamp(m_engine.Time().realDeltaTime, 1e-3f, 0.25f);
    const bool scaled = frame.sceneWidth != width || frame.sceneHeight != height;
    if (!PostProcessStack::Needed(layer, scaled, frame.samples))
    {
        m_maxValue = frame.outputHighDynamicRange ? HalfFloatMax : 1.0f;
        DrawScene(camera, framebuffer, width, height, part);
        return;
    }
    const GLuint scene = m_post->BeginScene(frame);
    if (scene == 0)
        return;
    m_maxValue = frame.highDynamicRange || frame.outputHighDynamicRange ? HalfFloatMax : 1.0f;
    DrawScene(camera, scene, frame.sceneWidth, frame.sceneHeight, part);
    m_post->Finish(frame, framebuffer);
    m_profile.EndPass(gl, "Effects", m_post->LastPassCount());
}

int SceneRenderer::SampleCount(const Camera& camera)
{
    const int wanted = m_engine.App().Quality().antiAliasing;
    if (!camera.AllowMSAA() || wanted < 2)
        return 1;
    if (m_maxSamples < 0)
    {
        GLint samples = 1;
        m_surface.Gl().GetIntegerv(GL_MAX_SAMPLES, &samples);
        m_maxSamples = std::max(1, static_cast<int>(samples));
    }
    int samples = 1;
    while (samples * 2 <= std::min(wanted, m_maxSamples))
        samples *= 2;
    if (samples < wanted && !m_warnedSamples)
    {
        Log::Warning("Multi-sampling with " + std::to_string(wanted) +
                     " samples is beyond the driver; using " + std::to_string(samples));
        m_warnedSamples = true;
    }
    return samples;
}

void SceneRenderer::UpdateResolutionScale(std::chrono::steady_clock::time_point frameStart)
{
    const QualitySettings& quality = m_engine.App().Quality();
    if (!quality.dynamicResolution)
    {
        m_scaler.Reset();
        return;
    }
    const int fps = m_engine.App().TargetFrameRate();
    const double budget = std::clamp(quality.renderTimeShare, 0.1f, 1.0f) / (fps > 0 ? fps : 60);
    // The swap of a window waits for the picture; off screen, wait here so the time is real.
    m_surface.Gl().Finish();
    const double frameSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
    m_scaler.Update(frameSeconds, budget, quality.minimumResolutionScale);
}

void SceneRenderer::DrawScene(Camera& camera, GLuint framebuffer, int width, int height, const ViewPart* part)
{
    const GlFunctions& gl = m_surface.Gl();
    SetView(camera, width, height, part);
    GatherLighting();
    DrawShadows(camera);

    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.Viewport(0, 0, width, height);
    gl.Disable(GL_SCISSOR_TEST);
    ClearView(camera);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LESS);
    UseSurfaceProgram();
    if (m_lit == nullptr)
        return;
    PrepareSurfaceVariants();
    DrawTerrains(camera);
    m_profile.EndPass(gl, "Terrain", m_counts.terrainsDrawn);
    DrawOpaqueShapes(camera);
    m_profile.EndPass(gl, "Shapes", m_counts.shapesDrawn);
    DrawVegetation(camera);
    m_lit->program->Use();
    m_profile.EndPass(gl, "Vegetation", m_counts.treesDrawn + m_counts.grassTuftsDrawn);
    if (camera.ClearFlags() == CameraClearFlags::Skybox)
    {
        DrawSky(camera);
        m_lit->program->Use();
        m_profile.EndPass(gl, "Sky", 1);
    }
    DrawWater();
    m_profile.EndPass(gl, "Water", static_cast<int>(m_water.size()));
    m_lit->program->Use();
    DrawTransparentShapes();
    m_profile.EndPass(gl, "Transparent", static_cast<int>(m_transparent.size()));
    m_billboards->Draw(m_engine, camera, m_viewProjection);
    gl.Disable(GL_DEPTH_TEST);
}

void SceneRenderer::SetView(const Camera& camera, int width, int height, const ViewPart* part)
{
    const SceneNode& node = camera.Node();
    m_cameraPosition = node.Position();
    m_cameraForward = node.Forward();
    m_view = Matrix4::View(m_cameraPosition, node.Rotation());
    // A piece of a larger picture keeps the whole picture's projection and level of detail, so the
    // pieces join into the picture one large target would have given.
    const int viewWidth = part ? part->fullWidth : width;
    const int viewHeight = part ? part->fullHeight : height;
    const Matrix4 wholeProjection = Matrix4::Perspective(
        camera.FieldOfView(), static_cast<float>(viewWidth) / static_cast<float>(viewHeight),
        camera.NearClipPlane(), camera.FarClipPlane());
    m_viewAspect = static_cast<float>(viewWidth) / static_cast<float>(viewHeight);
    m_viewportWidth = width;
    m_viewportHeight = height;
    m_projection = part ? part->crop * wholeProjection : wholeProjection;
    m_viewProjection = m_projection * m_view;
    m_pixelAngle =
        2.0f * std::tan(camera.FieldOfView() * Quaternion::kDegToRad * 0.5f) / static_cast<float>(viewHeight);
}

void SceneRenderer::DrawSky(const Camera& camera)
{
    // The sky goes in after the solid geometry, on the far plane behind it, so its pixels are
    // shaded only where nothing covers it; see-through shapes then blend over it.
    const RenderSettings& settings = *m_lighting->settings;
    const std::string& name = settings.skyboxMaterial;
    const SkyboxMaterial* material = name.empty() ? nullptr : SkyboxMaterial::Find(name);
    SkyRenderer::Lighting sky;
    if (m_lighting->count > 0)
    {
        const auto& d = m_lighting->directions;
        const auto& c = m_lighting->colors;
        sky.sunDirection = Vector3{-d[0], -d[1], -d[2]}.Normalized();
        sky.sunColor = {c[0], c[1], c[2], 1};
    }
    sky.fogColor = settings.fogColor;
    sky.horizonFog = FogAmount(settings, camera.FarClipPlane());
    const std::optional<std::vector<Vector2>> area = m_skyBoundedByTerrain ? SkyArea(camera) : std::nullopt;
    m_sky->Draw(material ? *material : SkyboxMaterial::Default(), m_projection, m_view, m_maxValue, sky,
                area ? &*area : nullptr);
    for (const CloudLayer* layer : m_engine.Live<CloudLayer>())
        if (layer->Object().ActiveInHierarchy())
        {
            m_clouds->Draw(*layer, m_projection, m_view, m_maxValue, sky);
            break; // one layer: the first enabled
        }
}

std::optional<std::vector<Vector2>> SceneRenderer::SkyArea(const Camera& camera)
{
    // The terrain drawn under the eye hides the sky below its horizon: the sky's pixels there
    // would only be rasterised to fail the depth test. The near plane may cut the surface within
    // `near` x (the longest ray to it per unit of depth) of the eye.
    const float across = (1.0f + std::abs(m_projection.At(0, 2))) / std::abs(m_projection.At(0, 0));
    const float up = (1.0f + std::abs(m_projection.At(1, 2))) / std::abs(m_projection.At(1, 1));
    const float clearance =
        camera.NearClipPlane() * std::sqrt(1.0f + across * across + up * up) * 1.01f + 0.01f;
    for (const TerrainItem& item : m_terrainOrder)
    {
        if (item.source.grid->Resolution() < 2)
            continue; // not drawn
        const TerrainEntry* entry = TerrainMeshFor(item.source);
        if (entry == nullptr || !entry->mesh)
            continue;
        const Vector3 origin = item.source.origin;
        const std::optional<SkyGround> ground = GroundUnderEye(
            *item.source.grid, origin, origin.y + entry->mesh->LowestHeight(), m_cameraPosition, clearance);
        if (!ground)
            continue;
        return SkyTriangles(*ground, m_projection, m_view, camera.NearClipPlane(), camera.FarClipPlane(),
                            m_viewportWidth, m_viewportHeight);
    }
    return std::nullopt;
}

void SceneRenderer::ClearView(const Camera& camera)
{
    const GlFunctions& gl = m_surface.Gl();
    gl.DepthMask(GL_TRUE);
    gl.ClearDepth(1.0);
    switch (camera.ClearFlags())
    {
    case CameraClearFlags::Skybox: // the sky covers every pixel left after the solid geometry
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::SolidColor:
    {
        const Color c = camera.BackgroundColor();
        gl.ClearColor(c.r, c.g, c.b, c.a);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::Depth:
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
}

void SceneRenderer::GatherLighting()
{
    Lighting& lighting = *m_lighting;
    lighting = {};
    lighting.settings = &m_engine.App().Render();
    const Color ambient = lighting.settings->ambientLight;
    const float intensity = lighting.settings->ambientIntensity;
    lighting.ambient = {ambient.r * intensity, ambient.g * intensity, ambient.b * intensity, 1.0f};
    std::array<const Light*, MaxLights> lights{};
    for (const Light* light : m_engine.Live<Light>())
    {
        if (light->Type() != LightType::Directional || lighting.count == MaxLights)
            continue;
        lights[static_cast<std::size_t>(lighting.count++)] = light;
        if (lighting.shadowCaster == nullptr && light->Shadows() != LightShadows::None)
        {
            // The shadow caster goes first: the surface shader shadows only its first light.
            lighting.shadowCaster = light;
            std::swap(lights[0], lights[static_cast<std::size_t>(lighting.count - 1)]);
        }
    }
    for (int l = 0; l < lighting.count; ++l)
    {
        const Vector3 d = lights[static_cast<std::size_t>(l)]->Direction();
        const Color c = lights[static_cast<std::size_t>(l)]->EffectiveColor();
        const auto i = static_cast<std::size_t>(l * 3);
        lighting.directions[i] = d.x;
        lighting.directions[i + 1] = d.y;
        lighting.directions[i + 2] = d.z;
        lighting.colors[i] = c.r;
        lighting.colors[i + 1] = c.g;
        lighting.colors[i + 2] = c.b;
    }
}

SurfacePrograms::Shadows SceneRenderer::ShadowKind() const
{
    const QualitySettings& quality = m_engine.App().Quality();
    const Light* caster = m_lighting->shadowCaster;
    if (caster == nullptr || quality.shadows == ShadowQuality::Disable || quality.shadowDistance <= 0.0f ||
        caster->ShadowStrength() <= 0.0f)
        return SurfacePrograms::Shadows::None;
    return quality.shadows == ShadowQuality::HardOnly || caster->Shadows() == LightShadows::Hard
               ? SurfacePrograms::Shadows::Hard
               : SurfacePrograms::Shadows::Soft;
}

void SceneRenderer::DrawShadows(const Camera& camera)
{
    m_shadowsDrawn = false;
    // A probe's small cube faces cannot show shadows worth a draw of their own, and fitting the
    // slices to them would throw away the eye's kept tiles every frame a probe refreshes.
    if (m_drawingProbes || ShadowKind() == SurfacePrograms::Shadows::None)
        return;
    const GlFunctions& gl = m_surface.Gl();
    const QualitySettings& quality = m_engine.App().Quality();
    const int cascades = quality.shadowCascades >= 4 ? 4 : quality.shadowCascades >= 2 ? 2 : 1;
    GLint maxSize = 0;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    int tile = ShadowTileSizes[std::clamp(static_cast<int>(quality.shadowResolution), 0, 3)];
    while (tile * cascades > maxSize && tile > 256)
        tile /= 2;
    if (!m_shadowMap || m_shadowMap->TileSize() != tile || m_shadowMap->Cascades() != cascades)
        m_shadowMap = ShadowMap::Create(gl, tile, cascades);
    if (!m_shadowMap)
        return;
    const SceneNode& node = camera.Node();
    ShadowMap::Eye eye;
    eye.position = m_cameraPosition;
    eye.forward = m_cameraForward;
    eye.right = node.Right();
    eye.up = node.Up();
    eye.tanHalfFovY = std::tan(camera.FieldOfView() * Quaternion::kDegToRad * 0.5f);
    eye.aspect = m_viewAspect; // of the whole picture, so every piece of it casts the same shadows
    eye.nearPlane = camera.NearClipPlane();
    const float distance = std::min(quality.shadowDistance, camera.FarClipPlane());
    m_shadowMap->Fit(eye, std::max(distance, eye.nearPlane * 2.0f), m_lighting->shadowCaster->Direction());
    // The casters' detail and reach follow the eye on a coarse grid, as the slices follow it by
    // whole texels: an eye that sways a little keeps the tiles it drew.
    const Vector3 eyePosition = m_cameraPosition;
    m_cameraPosition = SnappedToGrid(eyePosition, ShadowEyeStep);
    // A still eye over still ground draws the same ground again, still shapes the same shapes over
    // it: keep what is the same. A slice that steps draws its own ground again, the others keep
    // theirs.
    ShadowCascadeSet groundDrawn{};
    bool anyGroundDrawn = false;
    for (int i = 0; i < cascades; ++i)
    {
        GatherGroundInputs(camera, i);
        groundDrawn[static_cast<std::size_t>(i)] = !m_shadowMap->GroundUnchanged(i, m_groundInputs);
        anyGroundDrawn = anyGroundDrawn || groundDrawn[static_cast<std::size_t>(i)];
    }
    // Slices that only moved can show last frame's tiles a frame longer; a terrain that changed
    // (edited, its trees, arrived or left) is drawn at once wherever it shows.
    GatherTerrainInputs(camera);
    m_groundPartDue = false;
    m_groundTakenUp = false;
    if (m_shadowMap->TerrainsUnchanged(m_terrainInputs))
        SpreadGroundRedraws(cascades, groundDrawn);
    else
    {
        m_groundHeld = {}; // and the frame's other pictures hold none either
        m_shadowMap->DropGroundParts();
    }
    GatherCasterInputs();
    const bool castersKept = m_shadowMap->CastersUnchanged(m_casterInputs);
    if (!anyGroundDrawn && castersKept)
    {
        m_cameraPosition = eyePosition;
        m_shadowsDrawn = true;
        m_profile.EndPass(gl, "Shadows", 0);
        return;
    }

    m_drawingShadows = true;
    const ShaderProgram& depth = *m_programs->DepthProgram();
    depth.Use();
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LESS);
    gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    gl.PolygonOffset(1.5f, 3.0f);
    int groundDraws = DrawShadowGround(camera, cascades, groundDrawn);
    if (m_groundPartDue)
    {
        DrawShadowGroundPart(camera);
        ++groundDraws;
    }
    ShadowCascadeSet groundNew = groundDrawn;
    if (m_groundTakenUp)
        groundNew[static_cast<std::size_t>(m_shadowMap->PartedCascade())] = true;
    const int casterDraws = DrawShadowShapes(cascades, groundNew, castersKept);
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_cameraPosition = eyePosition;
    m_drawingShadows = false;
    m_shadowsDrawn = true;
    m_profile.EndPass(gl, "Shadows", groundDraws + casterDraws);
}

void SceneRenderer::SpreadGroundRedraws(int cascades, ShadowCascadeSet& groundDrawn)
{
    const std::uint64_t frame = m_engine.Time().frameCount;
    if (frame == m_groundHeldFrame)
    {
        // Another picture of the same frame (a capture, a piece of a large one): the slices held
        // back stay so, and every picture of the frame shows the same shadows.
        for (int i = 0; i < cascades; ++i)
        {
            const auto index = static_cast<std::size_t>(i);
            if (groundDrawn[index] && m_groundHeld[index] && m_shadowMap->Hold(i))
                groundDrawn[index] = false;
        }
        return;
    }
    m_groundHeldFrame = frame;
    ShadowCascadeSet held{};
    // The far slice's ground, costly to fill, is drawn afresh in parts over frames while its tile
    // stays where it was; the frame's other pictures only hold it.
    const auto parted = static_cast<std::size_t>(m_shadowMap->PartedCascade());
    bool inParts = false;
    if (groundDrawn[parted] && m_shadowMap->HoldForParts())
    {
        groundDrawn[parted] = false;
        held[parted] = true;
        inParts = true;
    }
    // One slice is drawn now: one held back last frame first (it is due), else the nearest, whose
    // shadows show most.
    int first = -1;
    for (int i = 0; i < cascades; ++i)
        if (groundDrawn[static_cast<std::size_t>(i)] &&
            (first < 0 ||
             (m_groundHeld[static_cast<std::size_t>(i)] && !m_groundHeld[static_cast<std::size_t>(first)])))
            first = i;
    // A part, or taking up the finished ground, waits for a frame that draws no slice whole.
    if (inParts && first < 0)
    {
        m_groundTakenUp = m_shadowMap->TakeUpGroundParts();
        m_groundPartDue = !m_groundTakenUp;
        held[parted] = !m_groundTakenUp;
    }
    // The others keep last frame's tiles where those still cover their slices.
    for (int i = 0; i < cascades; ++i)
    {
        const auto index = static_cast<std::size_t>(i);
        if (groundDrawn[index] && i != first && m_shadowMap->Hold(i))
        {
            groundDrawn[index] = false;
            held[index] = true;
        }
    }
    m_groundHeld = held;
}

bool SceneRenderer::CastsShadow(const MeshShape& shape) const
{
    if (!shape.Enabled() || shape.GetColor().a < 1.0f || IsWater(shape))
        return false;
    // A caster on a layer with its own shadow distance casts only that close to the eye.
    const float own = m_lighting->shadowCaster
                          ->LayerShadowCullDistances()[static_cast<std::size_t>(shape.Object().Layer() & 31)];
    const float reach = own > 0.0f ? own : m_engine.App().Quality().shadowDistance;
    return Vector3::Distance(m_cameraPosition, shape.Node().Position()) <= reach;
}

namespace
{
// Appends values bit for bit, so a key compares equal only for the very same inputs.
struct KeyWriter
{
    std::vector<std::uint32_t>& in;
    void Add(float v) { in.push_back(std::bit_cast<std::uint32_t>(v)); }
    void Add(Vector3 v)
    {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(Handle h, std::uint64_t revision)
    {
        in.insert(in.end(), {h.index, h.generation, static_cast<std::uint32_t>(revision),
                             static_cast<std::uint32_t>(revision >> 32)});
    }
};
} // namespace

void SceneRenderer::GatherGroundInputs(const Camera& camera, int cascade)
{
    m_groundInputs.clear();
    KeyWriter key{m_groundInputs};
    const Matrix4& lightViewProjection = m_shadowMap->LightViewProjection(cascade);
    for (float v : lightViewProjection.m)
        key.Add(v);
    // The terrain's detail and which casters are near enough follow the eye.
    key.Add(m_cameraPosition);
    key.Add(m_pixelAngle);
    key.Add(m_engine.App().Quality().lodBias);
    // A terrain the slice does not reach draws nothing into its tile: one arriving or leaving at
    // the horizon keeps it.
    AddTerrainInputs(camera, m_groundInputs, &lightViewProjection);
}

void SceneRenderer::GatherTerrainInputs(const Camera& camera)
{
    m_terrainInputs.clear();
    AddTerrainInputs(camera, m_terrainInputs, nullptr);
}

void SceneRenderer::AddTerrainInputs(const Camera& camera, std::vector<std::uint32_t>& inputs,
                                     const Matrix4* reaching) const
{
    KeyWriter key{inputs};
    const auto add = [&](const Component& owner, const HeightGrid& grid, Vector3 origin,
                         std::uint64_t revision, std::uint64_t surfaceRevision)
    {
        if (reaching != nullptr && BoxOutsideView(*reaching, origin, origin + grid.Size()))
            return;
        key.Add(owner.GetHandle(), revision);
        key.Add(owner.GetHandle(), surfaceRevision); // its trees
        key.Add(origin);
        const float distance = DistanceToBox(m_cameraPosition, origin, origin + grid.Size());
        inputs.push_back(camera.IsCulled(owner.Object().Layer(), distance) ? 1u : 0u);
    };
    for (const HeightGridShape* shape : m_engine.Live<HeightGridShape>())
        add(*shape, shape->Grid(), shape->Grid().Position(), shape->Revision(), 0);
    for (const Terrain* terrain : m_engine.Live<Terrain>())
        add(*terrain, terrain->Grid(), terrain->Node().Position(), terrain->Revision(),
            terrain->SurfaceRevision());
}

void SceneRenderer::GatherCasterInputs()
{
    m_casterInputs.clear();
    KeyWriter key{m_casterInputs};
    for (const MeshShape* shape : m_engine.Live<MeshShape>())
    {
        if (!CastsShadow(*shape))
            continue;
        const SceneNode& node = shape->Node();
        key.Add(shape->GetHandle(), static_cast<std::uint64_t>(shape->Kind()));
        key.Add(node.Position());
        const Quaternion r = node.Rotation();
        key.Add(r.x);
        key.Add(r.y);
        key.Add(r.z);
        key.Add(r.w);
        key.Add(node.LossyScale());
    }
}

int SceneRenderer::DrawShadowGround(const Camera& camera, int cascades, const ShadowCascadeSet& which)
{
    const Matrix4 eyeViewProjection = m_viewProjection;
    int drawn = 0;
    for (int i = 0; i < cascades; ++i)
    {
        if (!which[static_cast<std::size_t>(i)])
            continue;
        m_shadowMap->BeginGround(i);
        DrawGroundDepth(camera, i, m_shadowMap->LightViewProjection(i));
        ++drawn;
    }
    m_viewProjection = eyeViewProjection;
    return drawn;
}

void SceneRenderer::DrawShadowGroundPart(const Camera& camera)
{
    const Matrix4 eyeViewProjection = m_viewProjection;
    m_shadowMap->BeginGroundPart();
    DrawGroundDepth(camera, m_shadowMap->PartedCascade(), m_shadowMap->PartsLightViewProjection());
    m_viewProjection = eyeViewProjection;
    m_shadowMap->EndGroundPart();
}

void SceneRenderer::DrawGroundDepth(const Camera& camera, int cascade, const Matrix4& lightViewProjection)
{
    m_shadowCascade = cascade;
    m_surface.Gl().UniformMatrix4fv(m_depthViewProjection, 1, GL_FALSE, lightViewProjection.m.data());
    m_viewProjection = lightViewProjection; // the terrain path culls its chunks against it
    DrawTerrains(camera);
    // Trees stand still with their terrain: they cast into its tile, drawn once with it.
    m_vegetation->DrawTreeDepth(m_engine, camera, lightViewProjection, m_cameraPosition,
                                m_engine.App().Quality().shadowDistance);
    m_programs->DepthProgram()->Use();
}

int SceneRenderer::DrawShadowShapes(int cascades, const ShadowCascadeSet& groundDrawn, bool castersKept)
{
    const GlFunctions& gl = m_surface.Gl();
    m_shadowShapes.clear();
    for (const MeshShape* shape : m_engine.Live<MeshShape>())
        if (CastsShadow(*shape))
            m_shadowShapes.push_back(shape);
    int drawn = 0;
    for (int i = 0; i < cascades; ++i)
    {
        const bool groundNew = groundDrawn[static_cast<std::size_t>(i)];
        if (castersKept && !groundNew)
            continue; // the tile holds this very picture
        // Only where the casters were and are is the ground put back.
        ShadowMap::TexelRect footprint;
        for (const MeshShape* shape : m_shadowShapes)
        {
            const Vector3 extent = Vector3::One() * UnitSolidRadius(*shape);
            const Vector3 at = shape->Node().Position();
            footprint.Include(m_shadowMap->Footprint(i, at - extent, at + extent));
        }
        m_shadowMap->LayGround(i, footprint, groundNew);
        m_shadowMap->BeginCasters(i);
        gl.UniformMatrix4fv(m_depthViewProjection, 1, GL_FALSE, m_shadowMap->LightViewProjection(i).m.data());
        for (const MeshShape* shape : m_shadowShapes)
        {
            const SceneNode& node = shape->Node();
            const Matrix4 model = Matrix4::FromTransform(node.Position(), node.Rotation(), node.LossyScale());
            gl.UniformMatrix4fv(m_depthModel, 1, GL_FALSE, model.m.data());
            ShapeMesh(*shape).Draw();
        }
        ++drawn;
    }
    return drawn;
}

const SurfacePrograms::Variant* SceneRenderer::SurfaceVariant(SurfacePrograms::Paint paint, bool shadowed)
{
    const RenderSettings& s = *m_lighting->settings;
    const int fogMode = s.fog ? static_cast<int>(s.fogMode) : 0;
    const SurfacePrograms::Shadows shadows =
        m_shadowsDrawn && shadowed ? ShadowKind() : SurfacePrograms::Shadows::None;
    const int cascades = m_shadowMap ? m_shadowMap->Cascades() : 1;
    return m_programs->Get(fogMode, shadows, cascades, m_lighting->count > 1, paint);
}

void SceneRenderer::PrepareSurfaceVariants()
{
    // The driver readies a shader for the state it first draws in, which on the software
    // rasteriser takes longer than a frame: left to the first shape that comes into view or the
    // first terrain that leaves the shadows' reach, that is a hitch in the middle of a drive. So
    // the shadowed and the plain shaders of shapes and unpainted terrains each draw once, clipped
    // to nothing, in the frame their settings first apply. (Painted terrains read pictures of
    // their own, which the shader is readied for with them, and draw from the first frame.)
    if (m_drawingProbes || !m_shadowsDrawn)
        return;
    const GlFunctions& gl = m_surface.Gl();
    bool clipped = false;
    for (const SurfacePrograms::Paint paint : {SurfacePrograms::Paint::None, SurfacePrograms::Paint::Plain})
        for (const bool shadowed : {true, false})
        {
            const SurfacePrograms::Variant* variant = SurfaceVariant(paint, shadowed);
            if (variant == nullptr || !m_preparedVariants.insert(variant).second)
                continue;
            if (!clipped)
            {
                gl.Enable(GL_SCISSOR_TEST);
                gl.Scissor(0, 0, 0, 0);
                clipped = true;
            }
            UseSurfaceProgram(paint, shadowed);
            DrawMesh(*m_shapeMeshes[0], Matrix4::Identity(), Color{1.0f, 1.0f, 1.0f, 1.0f});
        }
    if (!clipped)
        return;
    gl.Disable(GL_SCISSOR_TEST);
    UseSurfaceProgram();
}

void SceneRenderer::UseSurfaceProgram(SurfacePrograms::Paint paint, bool shadowed)
{
    const RenderSettings& s = *m_lighting->settings;
    m_lit = SurfaceVariant(paint, shadowed);
    m_paint = m_lit != nullptr ? paint : SurfacePrograms::Paint::None;
    m_litShadowed = shadowed;
    if (m_lit == nullptr)
        return;
    const GlFunctions& gl = m_surface.Gl();
    const SurfacePrograms::Uniforms& u = m_lit->uniforms;
    const Lighting& lighting = *m_lighting;
    m_lit->program->Use();
    gl.UniformMatrix4fv(u.viewProjection, 1, GL_FALSE, m_viewProjection.m.data());
    gl.Uniform3f(u.cameraPosition, m_cameraPosition.x, m_cameraPosition.y, m_cameraPosition.z);
    gl.Uniform3f(u.cameraForward, m_cameraForward.x, m_cameraForward.y, m_cameraForward.z);
    gl.Uniform3f(u.ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    gl.Uniform3fv(u.lightDirection, MaxLights, lighting.directions.data());
    gl.Uniform3fv(u.lightColor, MaxLights, lighting.colors.data());
    gl.Uniform3f(u.fogColor, s.fogColor.r, s.fogColor.g, s.fogColor.b);
    gl.Uniform1f(u.fogDensity, s.fogDensity);
    gl.Uniform1f(u.fogStart, s.fogStartDistance);
    gl.Uniform1f(u.fogEnd, s.fogEndDistance);
    gl.Uniform1f(u.maxValue, m_maxValue);
    if (SurfacePrograms::IsSplat(paint))
    {
        gl.Uniform1i(u.splatMap, 2);
        gl.Uniform1i(u.grain, 3);
        gl.Uniform2f(u.grainFade, GrainFadeStart, 1.0f / (GrainFadeEnd - GrainFadeStart));
    }
    if (!m_shadowsDrawn || !shadowed || ShadowKind() == SurfacePrograms::Shadows::None)
        return; // the variant looks no shadows up
    const int cascades = m_shadowMap->Cascades();
    std::array<float, 16 * ShadowMap::MaxCascades> matrices{};
    std::array<float, ShadowMap::MaxCascades> offsets{};
    std::array<float, ShadowMap::MaxCascades> ends{1e9f, 1e9f, 1e9f, 1e9f};
    for (int i = 0; i < cascades; ++i)
    {
        const auto index = static_cast<std::size_t>(i);
        std::copy_n(m_shadowMap->TextureMatrix(i).m.begin(), 16,
                    matrices.begin() + static_cast<std::ptrdiff_t>(index * 16));
        offsets[index] = m_shadowMap->TexelSize(i) * 1.5f;
        ends[index] = m_shadowMap->CascadeEnds()[index];
    }
    gl.UniformMatrix4fv(u.shadowMatrix, cascades, GL_FALSE, matrices.data());
    gl.Uniform1fv(u.shadowOffset, cascades, offsets.data());
    gl.Uniform4f(u.cascadeEnds, ends[0], ends[1], ends[2], ends[3]);
    const float tile = static_cast<float>(m_shadowMap->TileSize());
    gl.Uniform2f(u.shadowTexel, 1.0f / (tile * static_cast<float>(cascades)), 1.0f / tile);
    gl.Uniform1f(u.shadowStrength, lighting.shadowCaster->ShadowStrength());
    gl.Uniform1i(u.shadowMap, 1);
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, m_shadowMap->DepthTexture());
    gl.ActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::DrawMesh(const MeshBuffer& mesh, const Matrix4& model, Color color)
{
    SetModel(model, color);
    mesh.Draw();
}

void SceneRenderer::SetModel(const Matrix4& model, Color color, Color slopeTint)
{
    const GlFunctions& gl = m_surface.Gl();
    if (m_drawingShadows)
    {
        gl.UniformMatrix4fv(m_depthModel, 1, GL_FALSE, model.m.data());
        return;
    }
    const SurfacePrograms::Uniforms& u = m_lit->uniforms;
    const Matrix4 normalMatrix = model.WithoutTranslation().Inverse().Transposed();
    gl.UniformMatrix4fv(u.model, 1, GL_FALSE, model.m.data());
    gl.UniformMatrix4fv(u.normalMatrix, 1, GL_FALSE, normalMatrix.m.data());
    gl.Uniform4f(u.albedo, color.r, color.g, color.b, color.a);
    gl.Uniform4f(u.slopeTint, slopeTint.r, slopeTint.g, slopeTint.b, slopeTint.a);
}

namespace
{
// A terrain with texture layers and a splat map for them is painted; others keep the plain colour.
bool IsPainted(const Terrain& terrain)
{
    const TerrainSurface& surface = terrain.Surface();
    return !surface.layers.empty() && !surface.splatMaps.empty() && surface.splatMaps[0].resolution > 0;
}
} // namespace

float SceneRenderer::NearestDepth(Vector3 lo, Vector3 hi) const
{
    float nearest = std::numeric_limits<float>::max();
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        nearest = std::min(nearest, Vector3::Dot(p - m_cameraPosition, m_cameraForward));
    }
    return nearest;
}

void SceneRenderer::DrawTerrains(const Camera& camera)
{
    // Terrains of the physics world draw in the default terrain colour (painted ones in their
    // layers); their node places them.
    m_terrainOrder.clear();
    const auto add = [&](const TerrainSource& source, bool painted)
    {
        const Vector3 lo = source.origin;
        const Vector3 hi = lo + source.grid->Size();
        const float distance = DistanceToBox(m_cameraPosition, lo, hi);
        if (camera.IsCulled(source.owner->Object().Layer(), distance))
        {
            m_counts.terrainsCulled += m_drawingShadows ? 0 : 1;
            return;
        }
        TerrainItem item{source, distance, {}};
        if (m_drawingShadows)
        {
            m_terrainOrder.push_back(item);
            return;
        }
        // Wholly past the grain's fade the far paint shows the same colours; wholly past the
        // shadows' end (they fade out before it) no lookup would find one.
        item.look.paint = !painted                   ? SurfacePrograms::Paint::Plain
                          : distance >= GrainFadeEnd ? SurfacePrograms::Paint::SplatFar
                                                     : SurfacePrograms::Paint::Splat;
        item.look.shadowed =
            m_shadowsDrawn && NearestDepth(lo, hi) < m_shadowMap->CascadeEnds()[m_shadowMap->Cascades() - 1];
        m_terrainOrder.push_back(item);
    };
    for (HeightGridShape* shape : m_engine.Live<HeightGridShape>())
        add({shape, &shape->Grid(), shape->Grid().Position(), shape->Revision(), shape->GetColor()}, false);
    for (Terrain* terrain : m_engine.Live<Terrain>())
    {
        const bool painted = !m_drawingShadows && IsPainted(*terrain);
        add({terrain, &terrain->Grid(), terrain->Node().Position(), terrain->Revision(),
             painted ? Color{1.0f, 1.0f, 1.0f, 1.0f} : HeightGridShape::DefaultColor},
            painted);
    }
    // Nearest first, across terrains as within each: the near slopes hide the far ones' pixels
    // before those are shaded.
    std::sort(m_terrainOrder.begin(), m_terrainOrder.end(),
              [](const TerrainItem& a, const TerrainItem& b) { return a.distance < b.distance; });
    // The surface faces up; the far sides of hills are never seen, so they are not rasterised.
    // Shadows cast from both faces: a hill's far side may be what stands between the light and a
    // valley. Set once for all terrains: a change of this state between draws is not free.
    const GlFunctions& gl = m_surface.Gl();
    if (!m_drawingShadows)
        gl.Enable(GL_CULL_FACE);
    for (const TerrainItem& item : m_terrainOrder)
    {
        if (!m_drawingShadows &&
            (m_lit == nullptr || item.look.paint != m_paint || item.look.shadowed != m_litShadowed))
        {
            UseSurfaceProgram(item.look.paint, item.look.shadowed);
            if (m_lit == nullptr)
                continue; // a variant that does not build leaves its terrains out
        }
        DrawTerrain(item.source);
    }
    if (!m_drawingShadows)
        gl.Disable(GL_CULL_FACE);
    if (!m_drawingShadows && (m_paint != SurfacePrograms::Paint::None || !m_litShadowed || m_lit == nullptr))
        UseSurfaceProgram();
}

void SceneRenderer::BindPaint(TerrainEntry& entry, const Terrain& terrain)
{
    const TerrainSurface& surface = terrain.Surface();
    const GlFunctions& gl = m_surface.Gl();
    if (!entry.splat || entry.splatRevision != terrain.SurfaceRevision())
    {
        entry.splat = SplatTexture::Create(gl, surface.splatMaps[0]);
        entry.splatRevision = terrain.SurfaceRevision();
    }
    const SurfacePrograms::Uniforms& u = m_lit->uniforms;
    // The first map paints up to four layers; a missing layer has no weight, so any colour does.
    std::array<std::string, 4> names;
    std::array<float, 12> dark{}, span{}, far{};
    float tileSize = 0.0f;
    for (std::size_t i = 0; i < 4; ++i)
        names[i] = surface.layers[std::min(i, surface.layers.size() - 1)].texture;
    const std::array<float, 4> mean = m_terrainTextures->MeanGrain(names);
    for (std::size_t i = 0; i < 4; ++i)
    {
        const TerrainLayer& layer = surface.layers[std::min(i, surface.layers.size() - 1)];
        std::array<float, 3> d{}, l{};
        TerrainTextures::Colours(layer.texture, d, l);
        for (std::size_t c = 0; c < 3; ++c)
        {
            dark[3 * i + c] = d[c];
            span[3 * i + c] = l[c] - d[c];
            far[3 * i + c] = d[c] + (l[c] - d[c]) * mean[i];
        }
        tileSize += 0.25f * std::max(0.5f * (layer.tileSizeX + layer.tileSizeZ), 1e-3f);
    }
    gl.ActiveTexture(GL_TEXTURE2);
    gl.BindTexture(GL_TEXTURE_2D, entry.splat ? entry.splat->Id() : 0);
    gl.ActiveTexture(GL_TEXTURE3);
    gl.BindTexture(GL_TEXTURE_2D, m_terrainTextures->Grain(names));
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Uniform2f(u.terrainSize, terrain.Size().x, terrain.Size().z);
    // One grain picture for all four layers: it repeats over their mean tile size.
    gl.Uniform2f(u.grainTiling, 1.0f / tileSize, 1.0f / tileSize);
    gl.Uniform3fv(u.layerDark, 4, dark.data());
    gl.Uniform3fv(u.layerSpan, 4, span.data());
    gl.Uniform3fv(u.layerFar, 4, far.data());
    gl.Uniform4f(u.grainMean, mean[0], mean[1], mean[2], mean[3]);
}

void SceneRenderer::DrawVegetation(const Camera& camera)
{
    const Lighting& lighting = *m_lighting;
    const RenderSettings& s = *lighting.settings;
    VegetationRenderer::Frame frame;
    frame.viewProjection = m_viewProjection;
    frame.eye = m_cameraPosition;
    frame.ambient = {lighting.ambient.r, lighting.ambient.g, lighting.ambient.b};
    std::copy_n(lighting.directions.begin(), 3, frame.lightDirection.begin());
    std::copy_n(lighting.colors.begin(), 3, frame.lightColor.begin());
    frame.fogColor = {s.fogColor.r, s.fogColor.g, s.fogColor.b};
    frame.fogMode = s.fog ? static_cast<int>(s.fogMode) : 0;
    frame.fogDensity = s.fogDensity;
    frame.fogStart = s.fogStartDistance;
    frame.fogEnd = s.fogEndDistance;
    frame.maxValue = m_maxValue;
    m_vegetation->Draw(m_engine, camera, frame);
    m_counts.treesDrawn += m_vegetation->LastTreeCount();
    m_counts.grassTuftsDrawn += m_vegetation->LastTuftCount();
}

void SceneRenderer::DrawTerrain(const TerrainSource& source)
{
    const HeightGrid& grid = *source.grid;
    if (grid.Resolution() < 2)
        return;
    const Vector3 lo = source.origin;
    TerrainEntry* entry = TerrainMeshFor(source);
    if (entry == nullptr)
        return;
    SetModel(Matrix4::FromTransform(lo, Quaternion::Identity(), Vector3::One()), source.color, RockTint);
    const auto* painted =
        SurfacePrograms::IsSplat(m_paint) ? dynamic_cast<const Terrain*>(source.owner) : nullptr;
    if (painted)
        BindPaint(*entry, *painted);
    // Keep a grid cell at most about TerrainCellPixels on screen: it covers spacing / (d x angle)
    // pixels at distance d, so full detail reaches spacing / (pixels x angle), scaled by the LOD bias.
    // Shadows need less detail than the eye: their edges are soft anyway.
    // A terrain's pixel error scales that size (5 is the usual setting).
    const auto* terrain = dynamic_cast<const Terrain*>(source.owner);
    const float cellPixels =
        TerrainCellPixels * (terrain ? terrain->Draw().heightmapPixelError / 5.0f : 1.0f);
    const float detailDistance = entry->mesh->Spacing() / (cellPixels * m_pixelAngle) *
                                 m_engine.App().Quality().lodBias * (m_drawingShadows ? 0.5f : 1.0f);
    if (m_drawingShadows)
    {
        entry->mesh->Draw(m_viewProjection, lo, m_cameraPosition, detailDistance, 1 + m_shadowCascade);
        return;
    }
    entry->mesh->Draw(m_viewProjection, lo, m_cameraPosition, detailDistance);
    m_counts.terrainTriangles += entry->mesh->LastTriangleCount();
    ++m_counts.terrainsDrawn;
    m_counts.terrainsPainted += painted ? 1 : 0;
}

void SceneRenderer::DrawOpaqueShapes(const Camera& camera)
{
    m_opaque.clear();
    m_transparent.clear();
    m_water.clear();
    for (const MeshShape* shape : m_engine.Live<MeshShape>())
    {
        const float distance = Vector3::Distance(m_cameraPosition, shape->Node().Position());
        if (camera.IsCulled(shape->Object().Layer(), distance) || OutsideView(*shape))
        {
            ++m_counts.shapesCulled;
            continue;
        }
        if (IsWater(*shape))
            m_water.push_back(shape);
        else
            (shape->GetColor().a < 1.0f ? m_transparent : m_opaque).push_back({shape, distance});
    }
    // Nearest first, so nearer shapes hide the pixels of farther ones before they are shaded.
    std::sort(m_opaque.begin(), m_opaque.end(),
              [](const ShapeItem& a, const ShapeItem& b) { return a.distance < b.distance; });
    for (const ShapeItem& item : m_opaque)
        DrawShape(*item.shape);
    DrawProbeReflections();
}

void SceneRenderer::DrawProbeReflections()
{
    const GLuint cube = m_probes->CubeMapAt(m_engine, m_cameraPosition);
    if (cube == 0)
        return;
    bool begun = false;
    for (const ShapeItem& item : m_opaque)
    {
        const Material* material = item.shape->GetMaterial().get();
        const float strength = material ? material->GetFloat("_ReflectionStrength", 0.0f) : 0.0f;
        if (strength <= 0.0f)
            continue;
        if (!begun)
            m_probePass->Begin(m_viewProjection, m_cameraPosition, cube, m_maxValue);
        begun = true;
        const SceneNode& node = item.shape->Node();
        m_probePass->Draw(ShapeMesh(*item.shape),
                          Matrix4::FromTransform(node.Position(), node.Rotation(), node.LossyScale()),
                          Matrix4::FromTransform({}, node.Rotation(), Vector3::One()), strength);
    }
    if (!begun)
        return;
    m_probePass->End();
    m_lit->program->Use();
}

float SceneRenderer::UnitSolidRadius(const MeshShape& shape)
{
    // The unit solids fit in a sphere of radius sqrt(3) / 2 before scaling.
    const Vector3 scale = shape.Node().LossyScale();
    return 0.8661f * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

bool SceneRenderer::OutsideView(const MeshShape& shape) const
{
    const SceneNode& node = shape.Node();
    const float radius = UnitSolidRadius(shape);
    const Vector3 extent{radius, radius, radius};
    return BoxOutsideView(m_viewProjection, node.Position() - extent, node.Position() + extent);
}

void SceneRenderer::DrawWater()
{
    if (m_water.empty())
        return;
    const RenderSettings& settings = *m_lighting->settings;
    const std::string& name = settings.skyboxMaterial;
    const SkyboxMaterial* skyMaterial = name.empty() ? nullptr : SkyboxMaterial::Find(name);
    const SkyboxMaterial& sky = skyMaterial ? *skyMaterial : SkyboxMaterial::Default();
    WaterRenderer::Scene scene;
    scene.viewProjection = m_viewProjection;
    scene.cameraPosition = m_cameraPosition;
    scene.time = static_cast<float>(m_engine.Time().gameTime);
    if (m_lighting->count > 0)
    {
        const auto& d = m_lighting->directions;
        const auto& c = m_lighting->colors;
        scene.sunDirection = Vector3{-d[0], -d[1], -d[2]}.Normalized();
        scene.sunColor = {c[0], c[1], c[2], 1};
    }
    else
        scene.sunColor = {0, 0, 0, 1};
    scene.ambient = m_lighting->ambient;
    const Color tint = sky.Tint();
    const float exposure = sky.Exposure();
    const auto tinted = [&](Color c) {
        return Color{c.r * tint.r * exposure, c.g * tint.g * exposure, c.b * tint.b * exposure, 1};
    };
    scene.skyColor = tinted(sky.SkyColor());
    scene.horizonColor = tinted(sky.HorizonColor());
    scene.fogMode = settings.fog ? static_cast<int>(settings.fogMode) : 0;
    scene.fogColor = settings.fogColor;
    scene.fogDensity = settings.fogDensity;
    scene.fogStart = settings.fogStartDistance;
    scene.fogEnd = settings.fogEndDistance;
    scene.maxValue = m_maxValue;
    scene.reflectionProbe = m_probes->CubeMapAt(m_engine, m_cameraPosition);
    m_waterRenderer->Begin(scene);
    for (const MeshShape* shape : m_water)
    {
        const SceneNode& node = shape->Node();
        const Matrix4 model = Matrix4::FromTransform(node.Position(), node.Rotation(), node.LossyScale());
        m_waterRenderer->Draw(ShapeMesh(*shape), model, *shape->GetMaterial(), shape->GetColor(),
                              GroundUnder(node.Position()));
        ++m_counts.shapesDrawn;
    }
    m_waterRenderer->End();
}

WaterRenderer::Ground SceneRenderer::GroundUnder(Vector3 position)
{
    for (auto& [key, entry] : m_terrainMeshes)
    {
        if (!entry.owner || entry.grid == nullptr)
            continue;
        const Vector3 size = entry.grid->Size();
        const Vector3 lo = entry.origin;
        if (position.x < lo.x || position.z < lo.z || position.x > lo.x + size.x ||
            position.z > lo.z + size.z)
            continue;
        if (!entry.heights)
            entry.heights = std::make_unique<WaterRenderer::HeightTexture>(m_surface.Gl(), *entry.grid);
        return {entry.heights->Id(), lo, size, entry.grid->Resolution()};
    }
    return {};
}

void SceneRenderer::DrawTransparentShapes()
{
    if (m_transparent.empty())
        return;
    // Farthest first, each blended over what lies behind it. Each shape first lays down its depth
    // alone, so only its nearest surface is blended: its own far side would otherwise show through.
    std::sort(m_transparent.begin(), m_transparent.end(),
              [](const ShapeItem& a, const ShapeItem& b) { return a.distance > b.distance; });
    const GlFunctions& gl = m_surface.Gl();
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.DepthFunc(GL_LEQUAL);
    for (const ShapeItem& item : m_transparent)
    {
        gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        DrawShape(*item.shape);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.DepthMask(GL_FALSE);
        DrawShape(*item.shape);
        gl.DepthMask(GL_TRUE);
        --m_counts.shapesDrawn; // one shape, two passes
    }
    gl.DepthFunc(GL_LESS);
    gl.Disable(GL_BLEND);
}

void SceneRenderer::DrawShape(const MeshShape& shape)
{
    const SceneNode& node = shape.Node();
    DrawMesh(ShapeMesh(shape), Matrix4::FromTransform(node.Position(), node.Rotation(), node.LossyScale()),
             shape.GetColor());
    ++m_counts.shapesDrawn;
}

const MeshBuffer& SceneRenderer::ShapeMesh(const MeshShape& shape) const
{
    return *m_shapeMeshes[static_cast<std::size_t>(shape.Kind())];
}

SceneRenderer::TerrainEntry* SceneRenderer::TerrainMeshFor(const TerrainSource& source)
{
    TerrainEntry& entry = m_terrainMeshes[KeyOf(source.owner->GetHandle())];
    entry.origin = source.origin;
    entry.grid = source.grid;
    if (entry.mesh && entry.revision == source.revision)
        return &entry;
    entry.owner = source.owner;
    entry.heights.reset();
    // A terrain whose heights changed in a few blocks (seams, edits) gets just those patched in.
    const auto* terrain = dynamic_cast<const Terrain*>(source.owner);
    if (entry.mesh && terrain && terrain->ChangesSince(entry.revision, m_terrainChanges))
    {
        for (const Terrain::HeightChange& c : m_terrainChanges)
            entry.mesh->UpdateHeights(*source.grid, c.x, c.z, c.width, c.height);
        entry.revision = source.revision;
        ++m_counts.terrainMeshesPatched;
        return &entry;
    }
    entry.revision = source.revision;
    entry.mesh = TerrainMesh::Create(m_surface.Gl(), *source.grid);
    ++m_counts.terrainMeshesBuilt;
    return entry.mesh ? &entry : nullptr;
}

RenderTarget* SceneRenderer::TargetFor(RenderTexture& texture)
{
    TextureTarget& entry = m_textureTargets[KeyOf(texture.GetHandle())];
    const RenderTarget* current = entry.target.get();
    if (current && current->Width() == texture.Width() && current->Height() == texture.Height() &&
        current->HighDynamicRange() == texture.HighDynamicRange())
        return entry.target.get();
    entry.owner = &texture;
    entry.target =
        RenderTarget::Create(m_surface.Gl(), texture.Width(), texture.Height(), texture.HighDynamicRange());
    return entry.target.get();
}

void SceneRenderer::DropStaleResources()
{
    std::erase_if(m_terrainMeshes, [](const auto& entry) { return !entry.second.owner; });
    std::erase_if(m_textureTargets, [](const auto& entry) { return !entry.second.owner; });
}

Image SceneRenderer::ReadTexture(const RenderTexture& texture, PixelFormat format) const
{
    const auto found = m_textureTargets.find(KeyOf(texture.GetHandle()));
    if (found == m_textureTargets.end() || !found->second.target)
        return Image();
    return found->second.target->ReadPixels(format);
}

Image SceneRenderer::CaptureCamera(const CaptureRequest& request)
{
    Camera* camera = request.camera.Get();
    const int width = request.width > 0 ? request.width : m_surface.Width();
    const int height = request.height > 0 ? request.height : m_surface.Height();
    const int driverLimit = RenderTarget::MaxSize(m_surface.Gl());
    const int maxTile = request.maxTileSize > 0 ? std::min(request.maxTileSize, driverLimit) : driverLimit;
    if (width > maxTile || height > maxTile)
        return CaptureCameraInTiles(*camera, request, width, height, maxTile);
    std::unique_ptr<RenderTarget> target =
        RenderTarget::Create(m_surface.Gl(), width, height, request.highDynamicRange);
    if (!target)
        return Image();
    // A high-dynamic-range shot needs the camera's permission to keep bright values; it is given
    // for this one picture only.
    const bool allowHdr = camera->AllowHDR();
    if (request.highDynamicRange)
        camera->SetAllowHDR(true);
    RenderCamera(*camera, target->Framebuffer(), width, height, request.highDynamicRange);
    camera->SetAllowHDR(allowHdr);
    return target->ReadPixels(request.format);
}

Image SceneRenderer::CaptureCameraInTiles(Camera& camera, const CaptureRequest& request, int width,
                                          int height, int maxTile)
{
    Image whole(width, height, request.format);
    if (whole.Empty())
        return Image();
    const bool allowHdr = camera.AllowHDR();
    if (request.highDynamicRange)
        camera.SetAllowHDR(true);
    bool complete = true;
    for (const CaptureTile& tile : CaptureTiles::Split(width, height, maxTile))
    {
        std::unique_ptr<RenderTarget> target =
            RenderTarget::Create(m_surface.Gl(), tile.width, tile.height, request.highDynamicRange);
        if (!target)
        {
            complete = false;
            break;
        }
        const ViewPart part{tile.crop, width, height};
        RenderCamera(camera, target->Framebuffer(), tile.width, tile.height, request.highDynamicRange, &part);
        const Image piece = target->ReadPixels(request.format);
        if (piece.Empty())
        {
            complete = false;
            break;
        }
        const std::size_t rowOffset = static_cast<std::size_t>(tile.x) * Image::BytesPerPixel(request.format);
        for (int row = 0; row < tile.height; ++row)
            std::memcpy(whole.Data() + static_cast<std::size_t>(tile.top + row) * whole.RowBytes() +
                            rowOffset,
                        piece.Data() + static_cast<std::size_t>(row) * piece.RowBytes(), piece.RowBytes());
    }
    camera.SetAllowHDR(allowHdr);
    return complete ? whole : Image();
}

void SceneRenderer::ServeCaptures()
{
    for (const CaptureRequest& request : FrameCapture::Of(m_engine).TakePending())
    {
        const bool forCamera = request.camera.GetHandle() != Handle{};
        if (forCamera && !request.camera)
            continue; // the camera was destroyed before the frame rendered
        const Image image =
            forCamera ? CaptureCamera(request)
                      : RenderTarget::ReadFramebuffer(m_surface.Gl(), m_surface.Framebuffer(),
                                                      m_surface.Width(), m_surface.Height(), request.format);
        if (!request.file.empty())
        {
            if (const std::optional<ImageFormat> format = FormatOfFile(request.file))
                ImageEncoder::Write(image, request.file, *format);
            else
                Log::Error("Cannot save a capture as \"" + request.file.string() +
                           "\": use a .exr, .jpg, .png or .tga file");
        }
        if (request.onCaptured)
            request.onCaptured(image);
    }
}

} // namespace engine
