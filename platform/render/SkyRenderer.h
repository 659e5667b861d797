#pragma once

#include "platform/engine/math/Vector2.h"
#include "platform/engine/render/SkyboxMaterial.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/Matrix4.h"
#include "platform/render/ShaderProgram.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

/// Draws the sky behind everything, after the solid geometry: one full-screen triangle whose pixels look up
/// the view direction in a cube map, or in the procedural gradient of the material when it has no faces,
/// with the sun's disk. Fog tints it towards the horizon as much as it hides terrain at the far plane,
/// so distant slopes and the sky behind them meet in the same colour.
/// Created, used and destroyed while the context of `gl` is current.
class SkyRenderer
{
public:
    /// Null (logged) when the shaders do not build.
    static std::unique_ptr<SkyRenderer> Create(const GlFunctions& gl);
    ~SkyRenderer();
    SkyRenderer(const SkyRenderer&) = delete;
    SkyRenderer& operator=(const SkyRenderer&) = delete;

    /// Fills the pixels of the bound framebuffer's viewport that still hold the far depth (1) with
    /// the sky seen through `projection * view`; `maxValue` caps colours (1 for low dynamic range).
    /// Writes no depth. `area`, when given, holds the triangles (normalised device coordinates)
    /// outside of which solid geometry is known to cover every pixel: the sky is rasterised there
    /// only; an empty list draws none of it.
    /// `sun`: unit direction towards the sun and its colour (no disk when the colour is black).
    /// `fogColor` and `horizonFog` (0 none .. 1 fully fogged at the horizon) tint it.
    struct Lighting
    {
        Vector3 sunDirection{0, 1, 0};
        Color sunColor{0, 0, 0, 1};
        Color fogColor{0.5f, 0.5f, 0.5f, 1};
        float horizonFog = 0.0f;
    };
    void Draw(const SkyboxMaterial& material, const Matrix4& projection, const Matrix4& view, float maxValue,
              const Lighting& lighting, const std::vector<Vector2>* area = nullptr);

private:
    explicit SkyRenderer(const GlFunctions& gl) : m_gl(&gl) {}
    /// Uploads the material's faces when they changed since the last upload.
    void UploadCubeMap(const SkyboxMaterial& material);

    const GlFunctions* m_gl;
    struct Uniforms
    {
        GLint inverseViewProjection, wholeScreen, screenRectangle, turn, tint, exposure, cubeMap, skyColor,
            horizonColor, groundColor, maxValue, sunDirection, sunColor, sunEdge, sunConvergence, sunGlow,
            atmosphere, fogColor, horizonFog;
        void Find(const ShaderProgram& program);
    };
    /// The shader variants: a gradient of any atmosphere thickness, one of thickness 1 (a square
    /// root instead of a power, the default sky's look at less cost), both with the sun or without
    /// it (drawn after them where it reaches), and a cube map.
    enum Variant
    {
        Gradient,
        GradientOfUnitAtmosphere,
        GradientWithoutSun,
        GradientOfUnitAtmosphereWithoutSun,
        CubeMap,
        VariantCount
    };
    struct Program
    {
        std::unique_ptr<ShaderProgram> program;
        Uniforms uniforms{};
    };
    std::array<Program, VariantCount> m_programs;
    Program m_sun; ///< the sun's disk and glow on their own, added over a gradient without them
    /// What the sun looks like this frame.
    struct SunLook
    {
        Vector3 direction;
        Color color;
        float radius;      ///< of the disk, radians
        float convergence; ///< k log2(e) of the glow c^k
        float glow;        ///< the glow's brightness at the sun
    };
    /// Puts `p` in use with the uniforms of this frame.
    void Use(const Program& p, const SkyboxMaterial& material, const Matrix4& rotation, float maxValue,
             const Lighting& lighting, const SunLook& sun);
    /// Adds the sun over the sky within `reach` radians of it.
    void DrawSun(const SkyboxMaterial& material, const Matrix4& rotation, float maxValue,
                 const Lighting& lighting, const SunLook& sun, float reach);
    GLuint m_emptyVertexArray = 0;
    GLuint m_areaVertexArray = 0; ///< reads the corners of `area` from m_areaBuffer
    GLuint m_areaBuffer = 0;
    GLuint m_cubeMap = 0;
    const SkyboxMaterial* m_uploadedMaterial = nullptr;
    std::uint64_t m_uploadedRevision = 0;
};

} // namespace engine
