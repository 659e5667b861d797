/*
 * Turns a pair of GLSL sources into a linked program object and owns that object until
 * destruction. Each source goes through Compile, the results are linked, and only a program that
 * linked is wrapped in a ShaderProgram. Every failure is logged with the driver's own text, and
 * whatever was made up to then is deleted.
 */
#include "platform/render/ShaderProgram.h"

#include "platform/engine/Log.h"

#include <string>

namespace engine
{
namespace
{
// Shaders and programs hand out their logs through the same pair of calls, one pair for each kind.
std::string InfoLog(PFNGLGETSHADERIVPROC getParameter, PFNGLGETSHADERINFOLOGPROC getLog, GLuint object)
{
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in this length, so a log of "error" reports 6; an empty log
    // may report 0, and one character is kept then.
    std::string text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    GLsizei written = 0;
    getLog(object, static_cast<GLsizei>(text.size()), &written, text.data());
    // The written count leaves the terminator out, so this trims it: 6 becomes 5.
    text.resize(static_cast<std::size_t>(written));
    return text;
}

// Gives 0, which is never a valid shader name, on failure; otherwise the caller must delete the
// shader.
GLuint Compile(const GlFunctions& gl, GLenum stage, std::string_view source)
{
    GLuint shader = gl.CreateShader(stage);
    const GLchar* text = source.data();
    // The length is passed explicitly because a string_view need not end in a null.
    const GLint length = static_cast<GLint>(source.size());
    gl.ShaderSource(shader, 1, &text, &length);
    gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        Log::Error(std::string(stage == GL_VERTEX_SHADER ? "Vertex" : "Fragment") +
                   " shader does not compile: " + InfoLog(gl.GetShaderiv, gl.GetShaderInfoLog, shader));
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Create(const GlFunctions& gl, std::string_view vertexSource,
                                                     std::string_view fragmentSource)
{
    const GLuint vertex = Compile(gl, GL_VERTEX_SHADER, vertexSource);
    // The fragment stage is skipped once the vertex stage failed, so testing `fragment` alone
    // covers both.
    const GLuint fragment = vertex != 0 ? Compile(gl, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (fragment == 0)
    {
        if (vertex != 0)
            gl.DeleteShader(vertex);
        return nullptr;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.LinkProgram(program);
    // The linked program keeps its own copy; the shader objects are only needed for linking.
    gl.DeleteShader(vertex);
    // Both are still attached, so GL only marks them and frees them along with the program.
    gl.DeleteShader(fragment);
    GLint ok = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        // The log has to be read before the program is deleted.
        Log::Error("Shader program does not link: " +
                   InfoLog(gl.GetProgramiv, gl.GetProgramInfoLog, program));
        gl.DeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(gl, program));
}

ShaderProgram::~ShaderProgram()
{
    m_gl->DeleteProgram(m_program);
}

void ShaderProgram::Use() const
{
    m_gl->UseProgram(m_program);
}

GLint ShaderProgram::UniformLocation(const char* name) const
{
    return m_gl->GetUniformLocation(m_program, name);
}

} // namespace engine
