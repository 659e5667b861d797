#pragma once

#include "platform/render/GlFunctions.h"
#include "platform/render/Matrix4.h"
#include "platform/render/ShaderProgram.h"

#include <memory>
#include <vector>

namespace engine
{

class Camera;
class Engine;

/// Draws the live particles of every enabled particle system as quads that face the camera:
/// round, soft-edged, in the particle's colour times the material colour of the system's
/// `ParticleSystemRenderer` (a renderer without a material, or disabled, hides its system).
/// Blended over the scene, tested against its depth but not writing it, in one draw call per
/// frame. Created, used and destroyed while the context of `gl` is current.
class BillboardRenderer
{
public:
    /// Null (logged) when the shader does not build.
    static std::unique_ptr<BillboardRenderer> Create(const GlFunctions& gl);
    ~BillboardRenderer();
    BillboardRenderer(const BillboardRenderer&) = delete;
    BillboardRenderer& operator=(const BillboardRenderer&) = delete;

    /// Draws the particles `camera` sees (its culling mask decides by the systems' layers).
    void Draw(const Engine& engine, const Camera& camera, const Matrix4& viewProjection);
    /// Particles sent by the last Draw.
    int LastParticleCount() const { return m_lastCount; }

private:
    explicit BillboardRenderer(const GlFunctions& gl) : m_gl(&gl) {}
    void Collect(const Engine& engine, const Camera& camera);

    const GlFunctions* m_gl;
    std::unique_ptr<ShaderProgram> m_program;
    GLint m_viewProjection = -1;
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    /// Kept between frames so that filling it allocates nothing once it has grown.
    std::vector<float> m_vertices;
    int m_lastCount = 0;
};

} // namespace engine
