/*
 * Draws meshes a second time over a finished picture and alpha-blends mirrored cube map colours
 * onto them. Create builds the program and keeps its uniform locations, Begin sets the GL state
 * and the values shared by the whole pass, Draw sets the values of one mesh and draws it, and End
 * sets plain defaults again. Draw binds neither program nor texture, so it has to come between
 * Begin and End with no other program made current in between.
 */
#include "platform/render/ProbeReflectionPass.h"

namespace engine
{
namespace
{
constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 turn;
uniform mat4 viewProjection;
out vec3 worldPosition;
out vec3 worldNormal;
void main()
{
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = mat3(turn) * normal;
    gl_Position = viewProjection * world;
}
)";

// The blend amount is written as alpha and the mirrored colour, capped at maxValue, as RGB. With
// strength 1, a surface seen face on (facing 1) gets 0.08, one at facing 0.5 gets 0.08 + 0.92 *
// 0.03125, about 0.11, and one seen edge on gets 1.
constexpr const char* FragmentSource = R"(#version 330 core
in vec3 worldPosition;
in vec3 worldNormal;
uniform vec3 cameraPosition;
uniform samplerCube cube;
uniform float strength;
uniform float maxValue;
out vec4 fragment;
void main()
{
    vec3 v = normalize(worldPosition - cameraPosition);
    vec3 n = normalize(worldNormal);
    vec3 r = reflect(v, n);
    float facing = max(dot(-v, n), 0.0);
    // Lacquer: a little mirror face on, much more at grazing angles.
    float amount = strength * (0.08 + 0.92 * pow(1.0 - facing, 5.0));
    vec3 mirrored = texture(cube, vec3(-r.x, r.y, r.z)).rgb;
    fragment = vec4(min(mirrored, vec3(maxValue)), clamp(amount, 0.0, 1.0));
}
)";
} // namespace

std::unique_ptr<ProbeReflectionPass> ProbeReflectionPass::Create(const GlFunctions& gl)
{
    std::unique_ptr<ProbeReflectionPass> pass(new ProbeReflectionPass(gl));
    pass->m_program = ShaderProgram::Create(gl, VertexSource, FragmentSource);
    if (!pass->m_program)
        return nullptr;
    const ShaderProgram& p = *pass->m_program;
    pass->m_model = p.UniformLocation("model");
    pass->m_turn = p.UniformLocation("turn");
    pass->m_viewProjection = p.UniformLocation("viewProjection");
    pass->m_cameraPosition = p.UniformLocation("cameraPosition");
    pass->m_cube = p.UniformLocation("cube");
    pass->m_strength = p.UniformLocation("strength");
    pass->m_maxValue = p.UniformLocation("maxValue");
    return pass;
}

void ProbeReflectionPass::Begin(const Matrix4& viewProjection, Vector3 cameraPosition, GLuint cubeMap, float maxValue)
{
    const GlFunctions& gl = *m_gl;
    m_program->Use();
    gl.UniformMatrix4fv(m_viewProjection, 1, GL_FALSE, viewProjection.m.data());
    gl.Uniform3f(m_cameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z);
    gl.Uniform1f(m_maxValue, maxValue);
    // The sampler takes a unit number, which has to match the GL_TEXTURE3 bound below. Unit 0 is
    // made active again afterwards so that later texture binds do not replace the cube map.
    gl.Uniform1i(m_cube, 3);
    gl.ActiveTexture(GL_TEXTURE3);
    gl.BindTexture(GL_TEXTURE_CUBE_MAP, cubeMap);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Enable(GL_BLEND);
    // Colour mixes by the shader's alpha, while the factors zero and one keep the alpha already in
    // the target.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // The same surface drawn again lands on equal depth, which GL_LESS would reject. Depth is not
    // written, as the first drawing already stored it.
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
}

void ProbeReflectionPass::Draw(const MeshBuffer& mesh, const Matrix4& model, const Matrix4& turn, float strength)
{
    const GlFunctions& gl = *m_gl;
    gl.UniformMatrix4fv(m_model, 1, GL_FALSE, model.m.data());
    gl.UniformMatrix4fv(m_turn, 1, GL_FALSE, turn.m.data());
    gl.Uniform1f(m_strength, strength);
    mesh.Draw();
}

void ProbeReflectionPass::End()
{
    const GlFunctions& gl = *m_gl;
    // These are fixed values, not the ones found by Begin, and the program stays in use.
    gl.DepthMask(GL_TRUE);
    gl.DepthFunc(GL_LESS);
    gl.Disable(GL_BLEND);
    gl.ActiveTexture(GL_TEXTURE3);
    gl.BindTexture(GL_TEXTURE_CUBE_MAP, 0);
    gl.ActiveTexture(GL_TEXTURE0);
}

} // namespace engine
