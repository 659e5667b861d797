#include "platform/render/MeshBuffer.h"

#include "platform/engine/Log.h"

#include <cstddef>

namespace engine
{

std::unique_ptr<MeshBuffer> MeshBuffer::Create(const GlFunctions& gl, const MeshData& mesh)
{
    if (mesh.indices.empty() || mesh.vertices.empty())
    {
        Log::Error("Cannot upload a mesh without triangles");
        return nullptr;
    }
    std::unique_ptr<MeshBuffer> buffer(new MeshBuffer(gl));
    buffer->m_indexCount = static_cast<GLsizei>(mesh.indices.size());
    gl.GenVertexArrays(1, &buffer->m_vertexArray);
    gl.BindVertexArray(buffer->m_vertexArray);
    gl.GenBuffers(1, &buffer->m_vertexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer->m_vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshData::Vertex)),
                  mesh.vertices.data(), GL_STATIC_DRAW);
    gl.GenBuffers(1, &buffer->m_indexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer->m_indexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                  GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshData::Vertex));
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(MeshData::Vertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(MeshData::Vertex, normal)));
    gl.BindVertexArray(0);
    return buffer;
}

MeshBuffer::~MeshBuffer()
{
    const GlFunctions& gl = *m_gl;
    if (m_indexBuffer != 0)
        gl.DeleteBuffers(1, &m_indexBuffer);
    if (m_vertexBuffer != 0)
        gl.DeleteBuffers(1, &m_vertexBuffer);
    if (m_vertexArray != 0)
        gl.DeleteVertexArrays(1, &m_vertexArray);
}

void MeshBuffer::Draw() const
{
    Bind();
    DrawIndices(0, m_indexCount);
    Unbind();
}

void MeshBuffer::Bind() const
{
    m_gl->BindVertexArray(m_vertexArray);
}

void MeshBuffer::Unbind() const
{
    m_gl->BindVertexArray(0);
}

void MeshBuffer::ReplaceIndices(const std::uint32_t* indices, std::size_t count)
{
    // The element buffer binding belongs to the vertex array, so bind that first.
    Bind();
    m_gl->BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(std::uint32_t)), indices,
                     GL_DYNAMIC_DRAW);
    m_indexCount = static_cast<GLsizei>(count);
    Unbind();
}

void MeshBuffer::ReplaceVertices(std::size_t first, const MeshData::Vertex* vertices, std::size_t count)
{
    m_gl->BindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    m_gl->BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(MeshData::Vertex)),
                        static_cast<GLsizeiptr>(count * sizeof(MeshData::Vertex)), vertices);
    m_gl->BindBuffer(GL_ARRAY_BUFFER, 0);
}

void MeshBuffer::DrawIndices(std::size_t first, GLsizei count) const
{
    // With an index buffer bound, the "pointer" is a byte offset into it.
    m_gl->DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
}

} // namespace engine
