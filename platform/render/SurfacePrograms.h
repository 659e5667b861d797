#pragma once

#include "platform/render/GlFunctions.h"
#include "platform/render/ShaderProgram.h"

#include <array>
#include <memory>

namespace engine
{

/// The lit surface shader of terrains and shapes, lit and fogged per pixel, in variants: one per
/// fog mode, shadow setting, whether lights beyond the first shine and how a terrain is painted
/// with splat-blended texture layers, built on first use. The software
/// rasteriser runs both sides of every branch, so what a scene does not use is compiled out rather than
/// skipped at run time.
class SurfacePrograms
{
public:
    /// Shadow lookups of a variant.
    enum class Shadows
    {
        None,
        Hard, ///< one filtered comparison
        Soft, ///< two, a texel apart on the diagonal
    };

    /// How a variant paints the ground.
    enum class Paint
    {
        None,     ///< one colour, rock-tinted on steep ground where the tint has weight (shapes)
        Plain,    ///< the same on a terrain, whose fine mesh has its fog worked out per vertex
        Splat,    ///< texture layers blended by the splat map, their grain fading out with distance
        SplatFar, ///< the same layers in the colours their grain fades to: the splat map alone
    };

    /// Whether `paint` blends texture layers through a splat map.
    static constexpr bool IsSplat(Paint paint) { return paint == Paint::Splat || paint == Paint::SplatFar; }

    /// Locations of one variant's uniforms, found when it is built (-1 for those it lacks).
    struct Uniforms
    {
        GLint model, normalMatrix, viewProjection, albedo, slopeTint, ambient, lightDirection, lightColor,
            cameraPosition, cameraForward, fogColor, fogDensity, fogStart, fogEnd, maxValue, shadowMatrix,
            shadowOffset, shadowMap, cascadeEnds, shadowTexel, shadowStrength;
        // Splat-painted terrains only.
        GLint splatMap, grain, terrainSize, grainTiling, grainFade, grainMean, layerDark, layerSpan, layerFar;
    };
    struct Variant
    {
        std::unique_ptr<ShaderProgram> program;
        Uniforms uniforms{};
        bool failed = false; ///< it did not build: not tried (nor logged) again every frame
    };

    explicit SurfacePrograms(const GlFunctions& gl) : m_gl(&gl) {}

    /// The variant for `fogMode` (0 none, 1 linear, 2 exponential, 3 squared), `shadows` and
    /// `cascades` (1, 2 or 4; ignored without shadows), with `extraLights` when more than one
    /// directional light shines, and `paint` for terrains painted with texture layers through a splat
    /// map (texture units 2 and 3: the map and the layers' grain); null (logged) when it does not build.
    const Variant* Get(int fogMode, Shadows shadows, int cascades, bool extraLights,
                       Paint paint = Paint::None);

    /// The depth-only program that draws shadow casters: uniforms "model" and "viewProjection".
    const ShaderProgram* DepthProgram();

private:
    const GlFunctions* m_gl;
    // [fog mode][shadows][cascade index: 1, 2, 4][extra lights][paint]
    std::array<std::array<std::array<std::array<std::array<Variant, 4>, 2>, 3>, 3>, 4> m_variants;
    std::unique_ptr<ShaderProgram> m_depthProgram;
    bool m_depthFailed = false;
};

} // namespace engine
