#include "platform/render/SceneRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/HeightGridShape.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshShape.h"
#include "platform/render/BoxTests.h"
#include "platform/render/CaptureTiles.h"
#include "platform/render/ImageEncoder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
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

// Lighting and fog are worked out per vertex: the software rasteriser spends most of a frame on
// pixels, and the terrain's samples are close enough together for the difference not to show.
constexpr const char* SurfaceVertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 normalMatrix;
uniform mat4 viewProjection;
uniform vec4 albedo;
uniform vec3 ambient;
uniform int lightCount;
uniform vec3 lightDirection[4];
uniform vec3 lightColor[4];
uniform vec3 cameraPosition;
uniform int fogMode;
uniform float fogDensity;
uniform float fogStart;
uniform float fogEnd;
out vec3 litColor;
out float visible;
void main()
{
    vec4 world = model * vec4(position, 1.0);
    vec3 n = normalize(mat3(normalMatrix) * normal);
    vec3 light = ambient;
    for (int i = 0; i < lightCount; ++i)
        light += lightColor[i] * max(dot(n, -lightDirection[i]), 0.0);
    litColor = albedo.rgb * light;
    float d = length(world.xyz - cameraPosition);
    visible = 1.0;
    if (fogMode == 1)
        visible = clamp((fogEnd - d) / max(fogEnd - fogStart, 1e-4), 0.0, 1.0);
    else if (fogMode == 2)
        visible = exp(-fogDensity * d);
    else if (fogMode == 3)
        visible = exp(-(fogDensity * d) * (fogDensity * d));
    gl_Position = viewProjection * world;
}
)";

constexpr const char* SurfaceFragmentSource = R"(#version 330 core
in vec3 litColor;
in float visible;
uniform vec4 albedo;
uniform vec3 fogColor;
uniform float maxValue;
out vec4 fragment;
void main()
{
    fragment = vec4(min(mix(fogColor, litColor, visible), vec3(maxValue)), albedo.a);
}
)";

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
    int count = 0;
    std::array<float, MaxLights * 3> directions{};
    std::array<float, MaxLights * 3> colors{};
    const RenderSettings* settings = nullptr;
};

void SceneRenderer::SurfaceUniforms::Find(const ShaderProgram& p)
{
    model = p.UniformLocation("model");
    normalMatrix = p.UniformLocation("normalMatrix");
    viewProjection = p.UniformLocation("viewProjection");
    albedo = p.UniformLocation("albedo");
    ambient = p.UniformLocation("ambient");
    lightCount = p.UniformLocation("lightCount");
    lightDirection = p.UniformLocation("lightDirection");
    lightColor = p.UniformLocation("lightColor");
    cameraPosition = p.UniformLocation("cameraPosition");
    fogMode = p.UniformLocation("fogMode");
    fogColor = p.UniformLocation("fogColor");
    fogDensity = p.UniformLocation("fogDensity");
    fogStart = p.UniformLocation("fogStart");
    fogEnd = p.UniformLocation("fogEnd");
    maxValue = p.UniformLocation("maxValue");
}

std::unique_ptr<SceneRenderer> SceneRenderer::Create(Engine& engine, RenderSurface& surface)
{
    std::unique_ptr<SceneRenderer> renderer(new SceneRenderer(engine, surface));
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
    m_surfaceProgram = ShaderProgram::Create(gl, SurfaceVertexSource, SurfaceFragmentSource);
    m_sky = SkyRenderer::Create(gl);
    m_canvas = CanvasRenderer::Create(gl);
    m_shapeMeshes[static_cast<int>(MeshKind::Box)] = MeshBuffer::Create(gl, MeshData::Box());
    m_shapeMeshes[static_cast<int>(MeshKind::Sphere)] = MeshBuffer::Create(gl, MeshData::Sphere());
    m_shapeMeshes[static_cast<int>(MeshKind::Cylinder)] = MeshBuffer::Create(gl, MeshData::Cylinder());
    m_shapeMeshes[static_cast<int>(MeshKind::Plane)] = MeshBuffer::Create(gl, MeshData::Plane());
    if (m_surfaceProgram)
        m_surfaceUniforms.Find(*m_surfaceProgram);
    return m_surfaceProgram && m_sky && m_canvas &&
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

void SceneRenderer::RenderFrame()
{
    if (!m_surface.BeginFrame())
        return;
    DropStaleResources();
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
            RenderCamera(*camera, m_surface.Framebuffer(), width, height, false);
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
    ServeCaptures();
    m_surface.Present();
}

void SceneRenderer::RenderCamera(Camera& camera, GLuint framebuffer, int width, int height, bool targetHdr,
                                 const ViewPart* part)
{
    const GlFunctions& gl = m_surface.Gl();
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.Viewport(0, 0, width, height);
    gl.Disable(GL_SCISSOR_TEST);
    m_counts = {};
    m_maxValue = targetHdr && camera.AllowHDR() ? HalfFloatMax : 1.0f;
    const SceneNode& node = camera.Node();
    m_cameraPosition = node.Position();
    const Matrix4 view = Matrix4::View(m_cameraPosition, node.Rotation());
    // A piece of a larger picture keeps the whole picture's projection and level of detail, so the
    // pieces join into the picture one large target would have given.
    const int viewWidth = part ? part->fullWidth : width;
    const int viewHeight = part ? part->fullHeight : height;
    const Matrix4 wholeProjection = Matrix4::Perspective(
        camera.FieldOfView(), static_cast<float>(viewWidth) / static_cast<float>(viewHeight),
        camera.NearClipPlane(), camera.FarClipPlane());
    const Matrix4 projection = part ? part->crop * wholeProjection : wholeProjection;
    m_pixelAngle =
        2.0f * std::tan(camera.FieldOfView() * Quaternion::kDegToRad * 0.5f) / static_cast<float>(viewHeight);
    ClearView(camera);

    const Lighting lighting = GatherLighting();
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LESS);
    m_viewProjection = projection * view;
    UseSurfaceProgram(m_viewProjection, lighting, m_maxValue);
    DrawTerrains(camera);
    DrawOpaqueShapes(camera);
    if (camera.ClearFlags() == CameraClearFlags::Skybox)
    {
        // The sky goes in after the solid geometry, on the far plane behind it, so its pixels are
        // shaded only where nothing covers it; see-through shapes then blend over it.
        const std::string& name = m_engine.App().Render().skyboxMaterial;
        const SkyboxMaterial* material = name.empty() ? nullptr : SkyboxMaterial::Find(name);
        m_sky->Draw(material ? *material : SkyboxMaterial::Default(), projection, view, m_maxValue);
        UseSurfaceProgram(m_viewProjection, lighting, m_maxValue);
    }
    DrawTransparentShapes();
    gl.Disable(GL_DEPTH_TEST);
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

SceneRenderer::Lighting SceneRenderer::GatherLighting() const
{
    Lighting lighting;
    lighting.settings = &m_engine.App().Render();
    const Color ambient = lighting.settings->ambientLight;
    const float intensity = lighting.settings->ambientIntensity;
    lighting.ambient = {ambient.r * intensity, ambient.g * intensity, ambient.b * intensity, 1.0f};
    for (const Light* light : m_engine.Live<Light>())
    {
        if (light->Type() != LightType::Directional || lighting.count == MaxLights)
            continue;
        const Vector3 d = light->Direction();
        const Color c = light->EffectiveColor();
        const auto i = static_cast<std::size_t>(lighting.count * 3);
        lighting.directions[i] = d.x;
        lighting.directions[i + 1] = d.y;
        lighting.directions[i + 2] = d.z;
        lighting.colors[i] = c.r;
        lighting.colors[i + 1] = c.g;
        lighting.colors[i + 2] = c.b;
        ++lighting.count;
    }
    return lighting;
}

void SceneRenderer::UseSurfaceProgram(const Matrix4& viewProjection, const Lighting& lighting, float maxValue)
{
    const GlFunctions& gl = m_surface.Gl();
    const SurfaceUniforms& u = m_surfaceUniforms;
    m_surfaceProgram->Use();
    gl.UniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.m.data());
    gl.Uniform3f(u.cameraPosition, m_cameraPosition.x, m_cameraPosition.y, m_cameraPosition.z);
    gl.Uniform3f(u.ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    gl.Uniform1i(u.lightCount, lighting.count);
    gl.Uniform3fv(u.lightDirection, MaxLights, lighting.directions.data());
    gl.Uniform3fv(u.lightColor, MaxLights, lighting.colors.data());
    const RenderSettings& s = *lighting.settings;
    gl.Uniform1i(u.fogMode, s.fog ? static_cast<int>(s.fogMode) : 0);
    gl.Uniform3f(u.fogColor, s.fogColor.r, s.fogColor.g, s.fogColor.b);
    gl.Uniform1f(u.fogDensity, s.fogDensity);
    gl.Uniform1f(u.fogStart, s.fogStartDistance);
    gl.Uniform1f(u.fogEnd, s.fogEndDistance);
    gl.Uniform1f(u.maxValue, maxValue);
}

void SceneRenderer::DrawMesh(const MeshBuffer& mesh, const Matrix4& model, Color color)
{
    SetModel(model, color);
    mesh.Draw();
}

void SceneRenderer::SetModel(const Matrix4& model, Color color)
{
    const GlFunctions& gl = m_surface.Gl();
    const SurfaceUniforms& u = m_surfaceUniforms;
    const Matrix4 normalMatrix = model.WithoutTranslation().Inverse().Transposed();
    gl.UniformMatrix4fv(u.model, 1, GL_FALSE, model.m.data());
    gl.UniformMatrix4fv(u.normalMatrix, 1, GL_FALSE, normalMatrix.m.data());
    gl.Uniform4f(u.albedo, color.r, color.g, color.b, color.a);
}

void SceneRenderer::DrawTerrains(const Camera& camera)
{
    for (HeightGridShape* shape : m_engine.Live<HeightGridShape>())
        DrawTerrain(camera, {shape, &shape->Grid(), shape->Grid().Position(), shape->Revision(),
                             shape->GetColor()});
    // Terrains of the physics world draw in the default terrain colour; their node places them.
    for (Terrain* terrain : m_engine.Live<Terrain>())
        DrawTerrain(camera, {terrain, &terrain->Grid(), terrain->Node().Position(), terrain->Revision(),
                             HeightGridShape::DefaultColor});
}

void SceneRenderer::DrawTerrain(const Camera& camera, const TerrainSource& source)
{
    const HeightGrid& grid = *source.grid;
    if (grid.Resolution() < 2)
        return;
    const Vector3 lo = source.origin;
    const float distance = DistanceToBox(m_cameraPosition, lo, lo + grid.Size());
    if (camera.IsCulled(source.owner->Object().Layer(), distance))
    {
        ++m_counts.terrainsCulled;
        return;
    }
    TerrainEntry* entry = TerrainMeshFor(source);
    if (entry == nullptr)
        return;
    SetModel(Matrix4::FromTransform(lo, Quaternion::Identity(), Vector3::One()), source.color);
    // Keep a grid cell at most about TerrainCellPixels on screen: it covers spacing / (d x angle)
    // pixels at distance d, so full detail reaches spacing / (pixels x angle), scaled by the LOD bias.
    const float detailDistance =
        entry->mesh->Spacing() / (TerrainCellPixels * m_pixelAngle) * m_engine.App().Quality().lodBias;
    // The surface faces up; the far sides of hills are never seen, so they are not rasterised.
    const GlFunctions& gl = m_surface.Gl();
    gl.Enable(GL_CULL_FACE);
    entry->mesh->Draw(m_viewProjection, lo, m_cameraPosition, detailDistance);
    gl.Disable(GL_CULL_FACE);
    m_counts.terrainTriangles += entry->mesh->LastTriangleCount();
    ++m_counts.terrainsDrawn;
}

void SceneRenderer::DrawOpaqueShapes(const Camera& camera)
{
    m_opaque.clear();
    m_transparent.clear();
    for (const MeshShape* shape : m_engine.Live<MeshShape>())
    {
        const float distance = Vector3::Distance(m_cameraPosition, shape->Node().Position());
        if (camera.IsCulled(shape->Object().Layer(), distance) || OutsideView(*shape))
        {
            ++m_counts.shapesCulled;
            continue;
        }
        (shape->GetColor().a < 1.0f ? m_transparent : m_opaque).push_back({shape, distance});
    }
    // Nearest first, so nearer shapes hide the pixels of farther ones before they are shaded.
    std::sort(m_opaque.begin(), m_opaque.end(),
              [](const ShapeItem& a, const ShapeItem& b) { return a.distance < b.distance; });
    for (const ShapeItem& item : m_opaque)
        DrawShape(*item.shape);
}

bool SceneRenderer::OutsideView(const MeshShape& shape) const
{
    // The unit solids fit in a sphere of radius sqrt(3) / 2 before scaling.
    const SceneNode& node = shape.Node();
    const Vector3 scale = node.LossyScale();
    const float radius =
        0.8661f * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const Vector3 extent{radius, radius, radius};
    return BoxOutsideView(m_viewProjection, node.Position() - extent, node.Position() + extent);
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
    if (entry.mesh && entry.revision == source.revision)
        return &entry;
    entry.owner = source.owner;
    entry.revision = source.revision;
    entry.mesh = TerrainMesh::Create(m_surface.Gl(), *source.grid);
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
