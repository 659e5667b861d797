#pragma once

#include "platform/render/GlFunctions.h"
#include "platform/render/Matrix4.h"
#include "platform/render/MeshBuffer.h"
#include "platform/render/ShaderProgram.h"

#include <memory>

namespace engine
{

/// Lays a reflection probe's picture over shiny solid surfaces (a truck's paint) that were drawn
/// already: each is drawn again on its own depth, blending in what it mirrors by a Fresnel term of
/// the material's "_ReflectionStrength". Costs only the pixels of those surfaces.
///
/// Created, used and destroyed while the context of `gl` is current.
class ProbeReflectionPass
{
public:
    /// Null (logged) when the shader does not build.
    static std::unique_ptr<ProbeReflectionPass> Create(const GlFunctions& gl);

    /// Binds the program with the camera and the cube map (see ReflectionProbeRenderer).
    void Begin(const Matrix4& viewProjection, Vector3 cameraPosition, GLuint cubeMap, float maxValue);
    /// Draws `mesh` placed by `model`, whose normals turn by `turn`, reflecting `strength` (0..1).
    void Draw(const MeshBuffer& mesh, const Matrix4& model, const Matrix4& turn, float strength);
    /// Restores blending and depth state.
    void End();

private:
    explicit ProbeReflectionPass(const GlFunctions& gl) : m_gl(&gl) {}

    const GlFunctions* m_gl;
    std::unique_ptr<ShaderProgram> m_program;
    GLint m_model = -1, m_turn = -1, m_viewProjection = -1, m_cameraPosition = -1, m_cube = -1, m_strength = -1,
          m_maxValue = -1;
};

} // namespace engine
