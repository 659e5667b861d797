#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/render/Material.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/Matrix4.h"
#include "platform/render/MeshBuffer.h"
#include "platform/render/ShaderProgram.h"

#include <memory>

namespace engine
{

class HeightGrid;

/// Shades water surfaces: colour by depth (from the terrain's heights below), moving waves, foam
/// along the shore, the sky and sun reflected by a Fresnel term, the scene's light and fog, and
/// see-through shallows. Every value comes from the material's water properties ("_EdgeWaterColor",
/// "_UnderWaterColor", "_TransparentDepth", "_WaveLength", "_WaveSteepness", "_WaveSpeed",
/// "_WaveDirection", "_FoamDepth", "_FoamStrength", "_ReflectionStrength", "_Smoothness", ...), with
/// defaults for those never set.
///
/// Created, used and destroyed while the context of `gl` is current.
class WaterRenderer
{
public:
    /// The shader name that marks a material as water.
    static constexpr const char* ShaderName = "HVS/HV_Water";

    /// What the surface reflects and how it is lit and fogged, once per camera.
    struct Scene
    {
        Matrix4 viewProjection;
        Vector3 cameraPosition;
        float time = 0.0f;             ///< seconds, moves the waves
        Vector3 sunDirection{0, 1, 0}; ///< towards the sun
        Color sunColor{1, 1, 1, 1};
        Color ambient{0.2f, 0.2f, 0.2f, 1};
        Color skyColor, horizonColor;
        int fogMode = 0; ///< 0 none, 1 linear, 2 exponential, 3 squared
        Color fogColor;
        float fogDensity = 0.0f, fogStart = 0.0f, fogEnd = 1.0f;
        float maxValue = 1.0f;
        /// Cube map of the reflection probe the water mirrors (see ReflectionProbeRenderer); 0: the
        /// sky's colours.
        GLuint reflectionProbe = 0;
    };
    /// The ground under a surface, for its depth: heights sampled over [origin, origin + size].
    struct Ground
    {
        GLuint heightTexture = 0; ///< 0: no ground known, the water counts as deep
        Vector3 origin;
        Vector3 size;
        int samples = 2; ///< heights along each side, the first at origin, the last at origin + size
    };
    /// Texture coordinates of the ground's height texture at world (x, z): (x, z) * scale + offset.
    /// Sample i of n lies in the middle of its texel, (i + 0.5) / n, not at its edge i / (n - 1).
    struct HeightLookup
    {
        Vector2 scale, offset;
    };
    static HeightLookup LookupOf(const Ground& ground);

    /// Null (logged) when the shader does not build.
    static std::unique_ptr<WaterRenderer> Create(const GlFunctions& gl);
    ~WaterRenderer();
    WaterRenderer(const WaterRenderer&) = delete;
    WaterRenderer& operator=(const WaterRenderer&) = delete;

    /// Makes the water program current with the camera's values and blending on.
    void Begin(const Scene& scene);
    /// Draws `mesh` placed by `model` with `material`'s water values over `ground`; `color` is the
    /// shape's colour, the deep water's unless the material sets "_UnderWaterColor".
    void Draw(const MeshBuffer& mesh, const Matrix4& model, const Material& material, Color color,
              const Ground& ground);
    /// Blending off again.
    void End();

    /// A terrain's heights as a single-channel float texture (0..1 of its height), for Ground;
    /// deleted with it.
    class HeightTexture
    {
    public:
        HeightTexture(const GlFunctions& gl, const HeightGrid& grid);
        ~HeightTexture();
        HeightTexture(const HeightTexture&) = delete;
        HeightTexture& operator=(const HeightTexture&) = delete;
        GLuint Id() const { return m_id; }

    private:
        const GlFunctions* m_gl;
        GLuint m_id = 0;
    };

private:
    explicit WaterRenderer(const GlFunctions& gl) : m_gl(&gl) {}

    struct Uniforms
    {
        GLint model, viewProjection, cameraPosition, time, sunDirection, sunColor, ambient, skyColor,
            horizonColor, fogMode, fogColor, fogDensity, fogStart, fogEnd, maxValue, heightMap, hasGround,
            groundOrigin, groundSize, groundUvScale, groundUvOffset, edgeColor, deepColor, transparentDepth,
            edgeDistance, waveLength, waveSteepness, waveSpeed, waveDirection, foamDepth, foamStrength,
            foamMoveSpeed, reflectionStrength, smoothness, normalTile, normalSpeed, probe, hasProbe;
    };
    const GlFunctions* m_gl;
    std::unique_ptr<ShaderProgram> m_program;
    Uniforms m_u{};
};

} // namespace engine
