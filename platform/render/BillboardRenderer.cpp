/*
 * Rebuilds the quads of the visible particles on the CPU each frame and draws them with one
 * blended call. Draw first runs Collect, which refills m_vertices and m_lastCount, then uploads
 * the vertices and issues the call; with no particles it leaves before touching GL state. The
 * vertex layout is fixed in three places that must change together: the shader's input locations,
 * the attribute loop in Create and the insert in Collect.
 */
#include "platform/render/BillboardRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ParticleSystemRenderer.h"
#include "platform/particles/ParticleSystem.h"

namespace engine
{
namespace
{
constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 corner;
layout(location = 2) in vec4 color;
uniform mat4 viewProjection;
out vec2 quadCorner;
out vec4 tint;
void main()
{
    quadCorner = corner;
    tint = color;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// quadCorner runs from -1 to 1 across the quad, so its length is 0 at the centre and 1 at the
// middle of a side. Alpha is full up to 0.5, half at 0.75 and gone from 1 on, which discards the
// quad's corners.
constexpr const char* FragmentSource = R"(#version 330 core
in vec2 quadCorner;
in vec4 tint;
out vec4 fragment;
void main()
{
    // A round particle that fades towards its rim.
    float edge = 1.0 - smoothstep(0.5, 1.0, length(quadCorner));
    if (edge <= 0.0)
        discard;
    fragment = vec4(tint.rgb, tint.a * edge);
}
)";

/// Position (3), corner (2), colour (4).
constexpr int kFloatsPerVertex = 9;
constexpr int kVerticesPerParticle = 6;

/// The tint a system's renderer adds, or false when the renderer hides the system.
bool MaterialTint(const SceneObject& object, Color& tint)
{
    const auto* renderer = object.GetComponent<ParticleSystemRenderer>();
    // Without a renderer the system is still drawn, and tint keeps the value the caller set.
    if (!renderer)
        return true;
    if (!renderer->Enabled() || !renderer->GetMaterial())
        return false;
    tint = renderer->GetMaterial()->GetColor();
    return true;
}
} // namespace

std::unique_ptr<BillboardRenderer> BillboardRenderer::Create(const GlFunctions& gl)
{
    std::unique_ptr<BillboardRenderer> renderer(new BillboardRenderer(gl));
    renderer->m_program = ShaderProgram::Create(gl, VertexSource, FragmentSource);
    // Returning here destroys the half-built renderer; its buffer and array names are still 0,
    // which GL ignores on deletion.
    if (!renderer->m_program)
        return nullptr;
    renderer->m_viewProjection = renderer->m_program->UniformLocation("viewProjection");
    gl.GenVertexArrays(1, &renderer->m_vertexArray);
    gl.GenBuffers(1, &renderer->m_vertexBuffer);
    gl.BindVertexArray(renderer->m_vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, renderer->m_vertexBuffer);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[] = {3, 2, 4};
    // Counted in floats: the attributes start at 0, 3 and 5, so at bytes 0, 12 and 20 of a 36-byte
    // vertex.
    std::size_t offset = 0;
    for (GLuint attribute = 0; attribute < 3; ++attribute)
    {
        gl.EnableVertexAttribArray(attribute);
        gl.VertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[attribute]);
    }
    gl.BindVertexArray(0);
    return renderer;
}

BillboardRenderer::~BillboardRenderer()
{
    m_gl->DeleteBuffers(1, &m_vertexBuffer);
    m_gl->DeleteVertexArrays(1, &m_vertexArray);
}

void BillboardRenderer::Collect(const Engine& engine, const Camera& camera)
{
    m_vertices.clear();
    m_lastCount = 0;
    // Every quad shares the camera's axes, so quads lie parallel to the image plane instead of
    // each turning towards the eye.
    const Vector3 right = camera.Node().Right();
    const Vector3 up = camera.Node().Up();
    const float corners[kVerticesPerParticle][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const ParticleSystem* system : engine.Live<ParticleSystem>())
    {
        Color tint = Color::White();
        const SceneObject& object = system->Object();
        // Layer n is bit n of the mask: layer 3 tests bit value 8. The material is looked up last,
        // only for systems that passed the cheaper tests.
        if (system->ParticleCount() == 0 || !(camera.CullingMask() & (1u << object.Layer())) ||
            !MaterialTint(object, tint))
            continue;
        for (const Particle& p : system->Particles())
        {
            const Vector3 centre = system->WorldPosition(p);
            const float half = p.size * 0.5f;
            const Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a};
            for (const auto& corner : corners)
            {
                const Vector3 at = centre + right * (corner[0] * half) + up * (corner[1] * half);
                m_vertices.insert(m_vertices.end(), {at.x, at.y, at.z, corner[0], corner[1], c.r, c.g, c.b, c.a});
            }
            ++m_lastCount;
        }
    }
}

void BillboardRenderer::Draw(const Engine& engine, const Camera& camera, const Matrix4& viewProjection)
{
    Collect(engine, camera);
    if (m_lastCount == 0)
        return;
    const GlFunctions& gl = *m_gl;
    m_program->Use();
    gl.UniformMatrix4fv(m_viewProjection, 1, GL_FALSE, viewProjection.m.data());
    gl.BindVertexArray(m_vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(float)), m_vertices.data(),
                  GL_STREAM_DRAW);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Particles are blended in the order collected, not by distance; writing depth would let a
    // near one hide those drawn after it. The mask must be restored, since it also blocks later
    // depth clears.
    gl.DepthMask(GL_FALSE);
    gl.DrawArrays(GL_TRIANGLES, 0, m_lastCount * kVerticesPerParticle);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
}

} // namespace engine
