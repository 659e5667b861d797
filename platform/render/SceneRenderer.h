#pragma once

#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/FrameCapture.h"
#include "platform/engine/render/Image.h"
#include "platform/render/BillboardRenderer.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/CloudRenderer.h"
#include "platform/render/FrameProfile.h"
#include "platform/render/MeshBuffer.h"
#include "platform/render/PostProcessStack.h"
#include "platform/render/ProbeReflectionPass.h"
#include "platform/render/ReflectionProbeRenderer.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ResolutionScaler.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/SkyRenderer.h"
#include "platform/render/SurfacePrograms.h"
#include "platform/render/TerrainMesh.h"
#include "platform/render/TerrainTextures.h"
#include "platform/render/VegetationRenderer.h"
#include "platform/render/WaterRenderer.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine
{

class Engine;
class HeightGrid;
class HeightGridShape;
class MeshShape;
struct RenderSettings;

/// Draws the engine's world every frame at the rendering point of the frame loop: every enabled
/// camera in depth order into its target texture or onto the surface (the main light's cascaded
/// shadows, terrains and shapes nearest first, lit and fogged per pixel, the sky behind them,
/// see-through shapes, per-layer culling), then the user interface on top, then it serves the
/// pending frame captures and presents the surface.
///
/// One renderer per engine; it hooks itself into the engine on creation and unhooks on destruction,
/// and must be destroyed before the surface. Main thread only.
class SceneRenderer
{
public:
    /// Builds the shaders and installs the renderer into `engine`; null (logged) when the shaders do
    /// not build. Pending frame captures from earlier runs are dropped.
    static std::unique_ptr<SceneRenderer> Create(Engine& engine, RenderSurface& surface);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws one frame onto the surface and presents it. The engine calls this; call it directly
    /// only outside the frame loop.
    void RenderFrame();
    /// A piece of a larger camera picture: the crop of the whole view and the whole picture's size.
    struct ViewPart
    {
        Matrix4 crop;
        int fullWidth = 0;
        int fullHeight = 0;
    };
    /// Draws one camera into a `width` x `height` picture of `framebuffer`; `targetHdr` tells whether
    /// that picture keeps colours above 1. With `part`, the picture is that piece of a larger one.
    void RenderCamera(Camera& camera, GLuint framebuffer, int width, int height, bool targetHdr,
                      const ViewPart* part = nullptr);
    /// The last picture drawn into `texture` (empty when none was drawn yet).
    Image ReadTexture(const RenderTexture& texture, PixelFormat format = PixelFormat::Rgba8) const;

    /// What the last camera drawn left out or drew, for checks and statistics.
    struct DrawCounts
    {
        int shapesDrawn = 0;
        int shapesCulled = 0;
        int terrainsDrawn = 0;
        int terrainsCulled = 0;
        int terrainTriangles = 0;     ///< after level of detail and view culling of the chunks
        int terrainMeshesBuilt = 0;   ///< terrains whose mesh was made (again) whole
        int terrainMeshesPatched = 0; ///< terrains whose changed heights were patched into their mesh
        int terrainsPainted = 0;      ///< terrains drawn with splat-blended texture layers
        int treesDrawn = 0;
        int grassTuftsDrawn = 0;
    };
    const DrawCounts& LastCameraCounts() const { return m_counts; }

    /// Fraction of the window's size screen cameras draw the scene at (1 unless the quality
    /// settings' dynamic resolution lowered it).
    float ResolutionScale() const { return m_scaler.Scale(); }

    /// Whether the sky is rasterised only where the terrain under the eye may leave it showing
    /// (on by default); off, it is rasterised over the whole view, for comparison.
    void SetSkyBoundedByTerrain(bool bounded) { m_skyBoundedByTerrain = bounded; }

    /// Per-pass timings of the last frame while profiling is on (see FrameProfile).
    FrameProfile& Profile() { return m_profile; }
    const FrameProfile& Profile() const { return m_profile; }

private:
    SceneRenderer(Engine& engine, RenderSurface& surface);
    bool Build();
    /// Hands the engine's screen size to the surface before it begins a frame.
    void FollowScreen();

    struct Lighting;
    /// A height grid to draw, from a terrain shape or a physics terrain.
    struct TerrainSource
    {
        Component* owner;
        const HeightGrid* grid;
        Vector3 origin; ///< world position of sample (0, 0) at height 0
        std::uint64_t revision;
        Color color;
    };
    struct TerrainEntry
    {
        Ref<Component> owner;
        std::uint64_t revision = 0;
        std::unique_ptr<TerrainMesh> mesh;
        const HeightGrid* grid = nullptr;
        Vector3 origin;                                        ///< where it was last drawn
        std::unique_ptr<WaterRenderer::HeightTexture> heights; ///< made when water lies over it
        std::unique_ptr<SplatTexture> splat;                   ///< made when layers paint it
        std::uint64_t splatRevision = 0;                       ///< the surface revision it shows
    };
    struct TextureTarget
    {
        Ref<RenderTexture> owner;
        std::unique_ptr<RenderTarget> target;
    };

    void GatherLighting();
    void DrawScene(Camera& camera, GLuint framebuffer, int width, int height, const ViewPart* part);
    int SampleCount(const Camera& camera);
    void UpdateResolutionScale(std::chrono::steady_clock::time_point frameStart);
    void SetView(const Camera& camera, int width, int height, const ViewPart* part);
    void DrawShadows(const Camera& camera);
    /// Per cascade: whether it is drawn again this frame.
    using ShadowCascadeSet = std::array<bool, ShadowMap::MaxCascades>;
    /// Of the cascades whose ground changed, draws one now and holds back the others that can
    /// keep last frame's tiles a frame longer (ShadowMap::Hold): several slices stepping at once
    /// do not add up to one slow frame.
    void SpreadGroundRedraws(int cascades, ShadowCascadeSet& groundDrawn);
    /// The terrains into the ground tiles of the cascades in `which`; gives how many it drew.
    int DrawShadowGround(const Camera& camera, int cascades, const ShadowCascadeSet& which);
    /// Draws the next part of the far slice's ground.
    void DrawShadowGroundPart(const Camera& camera);
    /// Draws the terrains and their trees, depth only, as cascade `cascade` sees them from the light.
    void DrawGroundDepth(const Camera& camera, int cascade, const Matrix4& lightViewProjection);
    /// The casting shapes over the ground in each tile whose ground is new (`groundDrawn`) or all
    /// when the casters changed; gives how many tiles it drew.
    int DrawShadowShapes(int cascades, const ShadowCascadeSet& groundDrawn, bool castersKept);
    /// Radius of a sphere round the shape's solid (the unit solids scaled by the node).
    static float UnitSolidRadius(const MeshShape& shape);
    /// True for a solid shape near enough to the eye to cast (its layer's distance or the quality's).
    bool CastsShadow(const MeshShape& shape) const;
    /// Everything the ground tile of `cascade` depends on (its fit, the eye, the terrains it
    /// reaches), into m_groundInputs; and what the casting shapes' depend on, into m_casterInputs.
    void GatherGroundInputs(const Camera& camera, int cascade);
    void GatherCasterInputs();
    /// Every terrain's inputs, reached by a slice or not, into m_terrainInputs: whether anything
    /// but the eye changed the ground.
    void GatherTerrainInputs(const Camera& camera);
    /// Appends the inputs of each terrain (of those inside `reaching`'s view when given).
    void AddTerrainInputs(const Camera& camera, std::vector<std::uint32_t>& inputs,
                          const Matrix4* reaching) const;
    SurfacePrograms::Shadows ShadowKind() const;
    void DrawSky(const Camera& camera);
    struct ShapeItem
    {
        const MeshShape* shape;
        float distance; ///< metres from the eye
    };
    void ClearView(const Camera& camera);
    void DrawTerrains(const Camera& camera);
    void DrawTerrain(const TerrainSource& source);
    /// Where the sky may show after the terrains are drawn (triangles in normalised device
    /// coordinates); no value: anywhere.
    std::optional<std::vector<Vector2>> SkyArea(const Camera& camera);
    /// Metres along the eye's forward axis to the nearest corner of the box from `lo` to `hi`.
    float NearestDepth(Vector3 lo, Vector3 hi) const;
    /// Draws the solid shapes and collects the see-through ones.
    void DrawOpaqueShapes(const Camera& camera);
    void DrawTransparentShapes();
    /// Lays the nearest probe's picture over the drawn solid shapes whose material reflects.
    void DrawProbeReflections();
    void DrawWater();
    WaterRenderer::Ground GroundUnder(Vector3 position);
    bool OutsideView(const MeshShape& shape) const;
    void DrawShape(const MeshShape& shape);
    /// Makes the surface variant of the camera's fog, shadows (none unless `shadowed`) and lights,
    /// painting as `paint` says, the one in use, with the frame's uniforms.
    void UseSurfaceProgram(SurfacePrograms::Paint paint = SurfacePrograms::Paint::None, bool shadowed = true);
    /// The surface shader for `paint` with this frame's fog, lights and (if `shadowed`) shadows.
    const SurfacePrograms::Variant* SurfaceVariant(SurfacePrograms::Paint paint, bool shadowed);
    /// Draws the shaders that shapes and plain terrains may switch to once each, out of sight.
    void PrepareSurfaceVariants();
    /// Binds a painted terrain's splat map and layer pictures and sets its tiling.
    void BindPaint(TerrainEntry& entry, const Terrain& terrain);
    void DrawVegetation(const Camera& camera);
    void SetModel(const Matrix4& model, Color color, Color slopeTint = {0, 0, 0, 0});
    void DrawMesh(const MeshBuffer& mesh, const Matrix4& model, Color color);
    const MeshBuffer& ShapeMesh(const MeshShape& shape) const;
    TerrainEntry* TerrainMeshFor(const TerrainSource& source);
    RenderTarget* TargetFor(RenderTexture& texture);
    void DropStaleResources();
    void ServeCaptures();
    Image CaptureCamera(const CaptureRequest& request);
    /// Draws a camera picture too large for one render target piece by piece.
    Image CaptureCameraInTiles(Camera& camera, const CaptureRequest& request, int width, int height,
                               int maxTile);

    Engine& m_engine;
    RenderSurface& m_surface;
    std::unique_ptr<SurfacePrograms> m_programs;
    const SurfacePrograms::Variant* m_lit = nullptr; ///< the surface variant of the camera being drawn
    std::unique_ptr<ShadowMap> m_shadowMap;
    std::vector<std::uint32_t> m_groundInputs;
    std::vector<std::uint32_t> m_casterInputs;
    std::vector<std::uint32_t> m_terrainInputs;
    std::vector<const MeshShape*> m_shadowShapes;            ///< this frame's casters, kept for its storage
    std::array<bool, ShadowMap::MaxCascades> m_groundHeld{}; ///< cascades held back ...
    std::uint64_t m_groundHeldFrame = ~std::uint64_t{0};     ///< ... in this frame of the engine's
    bool m_groundPartDue = false; ///< a part of the far slice's ground is drawn this frame
    bool m_groundTakenUp = false; ///< the far slice's ground finished in parts is laid this frame
    std::unique_ptr<PostProcessStack> m_post;
    ResolutionScaler m_scaler;
    float m_sceneScale = 1.0f; ///< of the camera being drawn
    int m_maxSamples = -1;     ///< the driver's, asked once
    bool m_warnedSamples = false;
    bool m_shadowsDrawn = false;
    bool m_drawingProbes = false; ///< reflection probes' pictures are being drawn (no shadows)
    GLint m_depthModel = -1;
    GLint m_depthViewProjection = -1;
    bool m_drawingShadows = false;
    int m_shadowCascade = 0; ///< the slice being drawn while m_drawingShadows
    std::unique_ptr<SkyRenderer> m_sky;
    bool m_skyBoundedByTerrain = true;
    std::unique_ptr<CloudRenderer> m_clouds;
    std::unique_ptr<ReflectionProbeRenderer> m_probes;
    std::unique_ptr<ProbeReflectionPass> m_probePass;
    std::unique_ptr<CanvasRenderer> m_canvas;
    std::array<std::unique_ptr<MeshBuffer>, 4> m_shapeMeshes;
    std::unordered_map<std::uint64_t, TerrainEntry> m_terrainMeshes;
    std::unordered_map<std::uint64_t, TextureTarget> m_textureTargets;
    // Kept between frames so that sorting them allocates nothing once they have grown.
    std::vector<ShapeItem> m_opaque;
    std::vector<ShapeItem> m_transparent;
    std::vector<const MeshShape*> m_water;
    std::unique_ptr<WaterRenderer> m_waterRenderer;
    std::unique_ptr<BillboardRenderer> m_billboards;
    std::unique_ptr<TerrainTextures> m_terrainTextures;
    std::unique_ptr<VegetationRenderer> m_vegetation;
    /// How a terrain is drawn: its paint and whether it looks its shadows up.
    struct TerrainLook
    {
        SurfacePrograms::Paint paint = SurfacePrograms::Paint::None;
        bool shadowed = true;
    };
    struct TerrainItem
    {
        TerrainSource source;
        float distance; ///< metres from the eye to its box
        TerrainLook look;
    };
    std::vector<TerrainItem> m_terrainOrder;                       ///< kept between frames
    SurfacePrograms::Paint m_paint = SurfacePrograms::Paint::None; ///< of the variant in use
    bool m_litShadowed = true;                                     ///< the variant in use looks shadows up
    std::unordered_set<const SurfacePrograms::Variant*> m_preparedVariants; ///< drawn once out of sight
    DrawCounts m_counts;
    std::vector<Terrain::HeightChange> m_terrainChanges; ///< reused by TerrainMeshFor
    Vector3 m_cameraPosition;
    Vector3 m_cameraForward;
    Matrix4 m_view;
    Matrix4 m_projection;
    float m_viewAspect = 1.0f; ///< width over height of the whole picture being drawn
    int m_viewportWidth = 1;   ///< pixels of the picture or piece being drawn
    int m_viewportHeight = 1;
    Matrix4 m_viewProjection;
    std::unique_ptr<Lighting> m_lighting;
    FrameProfile m_profile;
    float m_maxValue = 1.0f;
    float m_pixelAngle = 0.001f; ///< radians one pixel row spans for the camera being drawn
};

} // namespace engine
