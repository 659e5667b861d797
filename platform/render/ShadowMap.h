#pragma once

#include "platform/render/GlFunctions.h"
#include "platform/render/Matrix4.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

/// The main directional light's cascaded shadow map: the shadow distance in front of the eye cut
/// into 1, 2 or 4 slices, nearer ones smaller and so sharper, each drawn from the light into its own
/// square tile of one depth texture (tiles side by side). Surfaces compare their depth seen from the
/// light with the tile's to know whether something lies between them and the light.
///
/// Created, used and destroyed while the context of `gl` is current.
class ShadowMap
{
public:
    static constexpr int MaxCascades = 4;

    /// The eye the cascades are fitted to.
    struct Eye
    {
        Vector3 position;
        Vector3 forward, right, up; ///< unit axes
        float tanHalfFovY = 0.577f; ///< tangent of half the vertical field of view
        float aspect = 1.0f;        ///< width / height
        float nearPlane = 0.3f;
    };

    /// Gives null (logged) when the driver refuses a depth texture of that size.
    static std::unique_ptr<ShadowMap> Create(const GlFunctions& gl, int tileSize, int cascades);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    int TileSize() const { return m_tileSize; }
    int Cascades() const { return m_cascades; }

    /// Fits the cascades to `eye` up to `distance` metres for light travelling along `direction`.
    /// Each tile moves in steps of a sixteenth of its width (whole texels, so still shadows do not
    /// shimmer as the eye moves) and covers its slice with half a step more than that to spare.
    void Fit(const Eye& eye, float distance, Vector3 direction);
    /// Puts cascade `index` back where it was before the last Fit, so its tile keeps the picture
    /// drawn there one more frame instead of being drawn again now: the redraws of several slices
    /// that step together are spread over frames. Refused (false, the new fit stays) unless the
    /// earlier place of the same size and light still covers the slice as it is now, which the
    /// spare half step allows for a few frames of driving. Once held, the cascade's ground counts
    /// as changed, so it is drawn at its new place next frame.
    bool Hold(int index);
    /// World to the light's clip space of cascade `index`, for drawing it.
    const Matrix4& LightViewProjection(int index) const
    {
        return m_placed[static_cast<std::size_t>(index)].lightViewProjection;
    }
    /// World to the depth texture's (u, v, depth) of cascade `index`, tile offset included.
    const Matrix4& TextureMatrix(int index) const
    {
        return m_placed[static_cast<std::size_t>(index)].textureMatrix;
    }
    /// Metres along the eye's forward axis where each cascade ends.
    const std::array<float, MaxCascades>& CascadeEnds() const { return m_ends; }
    /// Metres one texel of cascade `index` covers.
    float TexelSize(int index) const { return m_placed[static_cast<std::size_t>(index)].texel; }

    /// True when the inputs of cascade `index`'s ground (whatever its picture depends on: the fit,
    /// the eye, the terrains and their places) are those its ground tile was last drawn from, so it
    /// can be kept. Keeps `inputs` for the next frame either way. Each cascade has its own: a slice
    /// that steps draws its own ground again, not every slice's.
    bool GroundUnchanged(int index, std::vector<std::uint32_t>& inputs)
    {
        return m_groundFrom[static_cast<std::size_t>(index)].Unchanged(inputs);
    }
    /// True when every terrain's inputs, reached by a slice or not, are last frame's: only the eye
    /// moved, so a held cascade's tile (Hold) still shows the ground as it is. Keeps `inputs`.
    bool TerrainsUnchanged(std::vector<std::uint32_t>& inputs) { return m_terrainsFrom.Unchanged(inputs); }
    /// The same for the shapes that cast (which, where and how turned), drawn over the ground.
    bool CastersUnchanged(std::vector<std::uint32_t>& inputs) { return m_castersFrom.Unchanged(inputs); }
    /// Frames the far slice's ground is drawn afresh over, a band of its rows each.
    static constexpr int GroundParts = 4;
    /// The slice whose ground is drawn in parts: the farthest, the largest and so the one whose
    /// whole tile costs most to fill for the least detail.
    int PartedCascade() const { return m_cascades - 1; }
    /// Called for the parted cascade when GroundUnchanged found its ground changed and the
    /// terrains did not: goes on with the ground being drawn in parts for these very inputs, or
    /// starts it anew for them, and holds the tile at its last place (as Hold), where it shows the
    /// ground it was last drawn with whole. False (nothing held, nothing under way) when the tile
    /// cannot be held: the ground is then drawn whole at its new place.
    bool HoldForParts();
    /// World to the light's clip space of the place the ground in parts is drawn for.
    const Matrix4& PartsLightViewProjection() const { return m_partsPlaced.lightViewProjection; }
    /// Binds the second ground target of the parted cascade with the viewport on all of it and
    /// the scissor on the next band; the first band clears the whole target first.
    void BeginGroundPart() const;
    /// Ends the band drawn since BeginGroundPart.
    void EndGroundPart();
    /// After HoldForParts: when every band has been drawn, the second target becomes the parted
    /// cascade's ground and the cascade is placed where it was drawn for, and true (its tile is
    /// then to be laid whole). A frame of its own, so its copy does not add to a band's fill.
    bool TakeUpGroundParts();
    /// Forgets the ground under way: the terrains changed, or the ground was drawn whole.
    void DropGroundParts() { m_partsInputs.drawn = false; }
    /// Binds the ground's depth target of cascade `index` with the viewport on all of it, clearing it.
    /// The terrains are drawn there, apart, so a moving truck does not make them draw again. Each
    /// cascade's ground has a target of its own, so the clear is of a whole target, which costs the
    /// software rasteriser about half of what a clear cut to a tile does.
    void BeginGround(int index) const;
    /// Texels of one tile, [x0, x1) x [y0, y1); empty when x0 >= x1 or y0 >= y1.
    struct TexelRect
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x0 >= x1 || y0 >= y1; }
        void Include(const TexelRect& other);
    };
    /// The texels of cascade `index` the box from `lo` to `hi` may cover, a little widened.
    TexelRect Footprint(int index, Vector3 lo, Vector3 hi) const;
    /// Puts the ground back under the casters of cascade `index`: the whole tile when `whole` (the
    /// ground was drawn again), else only where the casters were last drawn, which `casters` (where
    /// they are now) replaces.
    void LayGround(int index, const TexelRect& casters, bool whole);
    /// Binds the depth target with the viewport on the tile of cascade `index`, over the ground.
    void BeginCasters(int index) const;
    /// The depth texture, set up for comparison lookups (sampler2DShadow).
    GLuint DepthTexture() const { return m_depthTexture; }

private:
    explicit ShadowMap(const GlFunctions& gl) : m_gl(&gl) {}
    /// A depth texture of `width` x `height` and a framebuffer drawing into it; `compared` sets it
    /// up for comparison lookups. False when the framebuffer is not complete.
    bool MakeTarget(int width, int height, bool compared, GLuint& texture, GLuint& framebuffer) const;
    /// The inputs a picture was last drawn from; none before the first draw (even empty inputs,
    /// as of no casters at all, are then kept).
    struct DrawnFrom
    {
        std::vector<std::uint32_t> inputs;
        bool drawn = false;
        bool Unchanged(std::vector<std::uint32_t>& next);
    };

    const GlFunctions* m_gl;
    int m_tileSize = 0;
    int m_cascades = 1;
    GLuint m_framebuffer = 0;
    GLuint m_depthTexture = 0;
    std::array<GLuint, MaxCascades> m_groundFramebuffers{};
    std::array<GLuint, MaxCascades> m_groundTextures{};
    /// Where a cascade's tile lies: the light's view of its box and the texels' size.
    struct Placement
    {
        Matrix4 lightViewProjection;
        Matrix4 textureMatrix;
        Vector3 centre;     ///< of the box, in the light's turned frame (on its step grid)
        Vector3 direction;  ///< of the light it was fitted for
        float half = 0.0f;  ///< half the box's width, height and depth
        float texel = 0.0f; ///< metres per texel
    };
    /// The slice's bounding sphere of the last Fit, in the light's turned frame.
    struct Sphere
    {
        Vector3 centre;
        float radius = 0.0f;
    };
    std::array<Placement, MaxCascades> m_placed{};   ///< in use
    std::array<Placement, MaxCascades> m_previous{}; ///< in use before the last Fit
    std::array<Sphere, MaxCascades> m_slices{};
    std::array<float, MaxCascades> m_ends{};
    std::array<TexelRect, MaxCascades> m_castersDrawn{};
    std::array<DrawnFrom, MaxCascades> m_groundFrom;
    DrawnFrom m_castersFrom;
    // The parted cascade's ground being drawn in parts: into the second target, for the inputs
    // and place it was started for, `m_partsDone` bands of GroundParts so far.
    GLuint m_partsFramebuffer = 0;
    GLuint m_partsTexture = 0;
    DrawnFrom m_partsInputs; ///< drawn: parts under way
    Placement m_partsPlaced{};
    int m_partsDone = 0;
    DrawnFrom m_terrainsFrom;
};

} // namespace engine
