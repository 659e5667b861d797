#pragma once

#include "platform/engine/math/Vector3.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/Matrix4.h"
#include "platform/render/ShaderProgram.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class Camera;
class Engine;
class Terrain;

/// Draws what grows on terrains: every terrain's tree instances within its tree distance, and
/// grass tufts from its detail layers' densities within its detail distance of the eye, each kind
/// as one instanced draw call of a small mesh made in code (a trunk with two cones of needles; two
/// crossed blades). Lit by the main light and fogged like the ground; the trees also cast shadows
/// (drawn into the shadow slices' ground tiles with the terrains), the grass none. Created, used
/// and destroyed while the context of `gl` is current.
class VegetationRenderer
{
public:
    /// What the frame's ground was lit and fogged with.
    struct Frame
    {
        Matrix4 viewProjection;
        Vector3 eye;
        std::array<float, 3> ambient, lightDirection, lightColor, fogColor;
        int fogMode = 0; ///< 0 none, 1 linear, 2 exponential, 3 squared
        float fogDensity = 0.0f, fogStart = 0.0f, fogEnd = 0.0f;
        float maxValue = 1.0f;
    };

    /// Null (logged) when the shader does not build.
    static std::unique_ptr<VegetationRenderer> Create(const GlFunctions& gl);
    ~VegetationRenderer();
    VegetationRenderer(const VegetationRenderer&) = delete;
    VegetationRenderer& operator=(const VegetationRenderer&) = delete;

    /// Draws the trees and grass of the live terrains `camera` sees (its culling decides by layer
    /// and distance), seen from `frame`'s eye.
    void Draw(const Engine& engine, const Camera& camera, const Frame& frame);
    /// Draws the depth of the trees of the live terrains `camera` sees within `reach` metres of
    /// `eye` (and their tree distance) through `viewProjection`, a shadow slice's, into the bound
    /// depth target. Leaves its own program in use.
    void DrawTreeDepth(const Engine& engine, const Camera& camera, const Matrix4& viewProjection, Vector3 eye,
                       float reach);
    int LastTreeCount() const { return m_lastTrees; }
    int LastTuftCount() const { return m_lastTufts; }
    /// Grass tufts a detail texel of density 1 holds.
    static constexpr int TuftsPerDensity = 2;

private:
    explicit VegetationRenderer(const GlFunctions& gl) : m_gl(&gl) {}

    /// One mesh drawn once per instance; instances are (x, y, z, height scale, width scale).
    struct Kind
    {
        GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0, instanceBuffer = 0;
        GLsizei indexCount = 0;
        std::vector<float> instances;
    };
    /// Position, normal and colour.
    using Vertex = std::array<float, 9>;
    void Build(Kind& kind, const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
    void DrawKind(Kind& kind, int count) const;
    void GatherTrees(const Terrain& terrain, const Frame& frame, float reach);
    void GatherTufts(const Terrain& terrain, const Frame& frame);

    const GlFunctions* m_gl;
    std::unique_ptr<ShaderProgram> m_program;
    std::unique_ptr<ShaderProgram> m_depthProgram;
    GLint m_depthViewProjection = -1;
    GLint m_viewProjection = -1, m_cameraPosition = -1, m_ambient = -1, m_lightDirection = -1,
          m_lightColor = -1, m_fogColor = -1, m_fogMode = -1, m_fogDensity = -1, m_fogStart = -1,
          m_fogEnd = -1, m_maxValue = -1;
    Kind m_trees;
    Kind m_tufts;
    int m_lastTrees = 0;
    int m_lastTufts = 0;
};

} // namespace engine
