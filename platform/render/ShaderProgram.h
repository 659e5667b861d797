#pragma once

#include "platform/render/GlFunctions.h"

#include <memory>
#include <string_view>

namespace engine
{

/// A linked GLSL program of one vertex and one fragment shader.
///
/// Created, used and destroyed while the context of `gl` is current; the context must outlive it.
class ShaderProgram
{
public:
    /// Compiles and links the two sources (GLSL 330 core or newer). Gives null, with the compiler's
    /// or linker's log in an error line, when either fails.
    static std::unique_ptr<ShaderProgram> Create(const GlFunctions& gl, std::string_view vertexSource,
                                                 std::string_view fragmentSource);

    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Makes this the program that draw calls use.
    void Use() const;
    /// Location of the uniform `name` (a null-terminated name), -1 when the program has none by it.
    GLint UniformLocation(const char* name) const;
    /// The program object's name.
    GLuint Id() const { return m_program; }

private:
    ShaderProgram(const GlFunctions& gl, GLuint program) : m_gl(&gl), m_program(program) {}

    const GlFunctions* m_gl;
    GLuint m_program;
};

} // namespace engine
