/*
 * Copies a MeshData into OpenGL buffers tied together by one vertex array and draws from them.
 * Create uploads the vertices and index set 0; ReplaceIndices refills that set or adds others over
 * the same vertices. The vertex array holds one element buffer at a time, so Bind must select a
 * set before DrawIndices reads from it.
 */
#include "platform/render/MeshBuffer.h"

#include "platform/engine/Log.h"

#include <cstddef>

namespace engine
{

std::unique_ptr<MeshBuffer> MeshBuffer::Create(const GlFunctions& gl, const MeshData& mesh)
{
    // Refused before any GL object is made, so callers must handle null.
    if (mesh.indices.empty() || mesh.vertices.empty())
    {
        Log::Error("Cannot upload a mesh without triangles");
        return nullptr;
    }
    std::unique_ptr<MeshBuffer> buffer(new MeshBuffer(gl));
    buffer->m_indexCounts.push_back(static_cast<GLsizei>(mesh.indices.size()));
    gl.GenVertexArrays(1, &buffer->m_vertexArray);
    gl.BindVertexArray(buffer->m_vertexArray);
    gl.GenBuffers(1, &buffer->m_vertexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer->m_vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshData::Vertex)),
                  mesh.vertices.data(), GL_STATIC_DRAW);
    buffer->m_indexBuffers.push_back(0);
    gl.GenBuffers(1, &buffer->m_indexBuffers[0]);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer->m_indexBuffers[0]);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                  GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshData::Vertex));
    // Each VertexAttribPointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so
    // the vertex buffer has to be bound by now.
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
    for (GLuint indexBuffer : m_indexBuffers)
        if (indexBuffer != 0)
            gl.DeleteBuffers(1, &indexBuffer);
    if (m_vertexBuffer != 0)
        gl.DeleteBuffers(1, &m_vertexBuffer);
    if (m_vertexArray != 0)
        gl.DeleteVertexArrays(1, &m_vertexArray);
}

void MeshBuffer::Draw() const
{
    // Set 0 is attached again because ReplaceIndices or Bind may have left another set in the
    // vertex array.
    Bind(0);
    DrawIndices(0, IndexCount(0));
    Unbind();
}

void MeshBuffer::Bind(std::size_t set) const
{
    m_gl->BindVertexArray(m_vertexArray);
    // The element buffer binding belongs to the vertex array: another set may be bound in it.
    if (set < m_indexBuffers.size() && m_indexBuffers[set] != 0)
        m_gl->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffers[set]);
}

void MeshBuffer::Unbind() const
{
    m_gl->BindVertexArray(0);
}

void MeshBuffer::ReplaceIndices(const std::uint32_t* indices, std::size_t count, std::size_t set)
{
    if (set >= m_indexBuffers.size())
    {
        // Filling set 2 when only set 0 exists makes three slots; set 1 keeps buffer 0 and count
        // 0.
        m_indexBuffers.resize(set + 1, 0);
        m_indexCounts.resize(set + 1, 0);
    }
    // Must come before Bind, which skips a set whose buffer is 0; the upload below would then
    // overwrite another set's indices.
    if (m_indexBuffers[set] == 0)
        m_gl->GenBuffers(1, &m_indexBuffers[set]);
    // Bound through the vertex array, whose element buffer binding this is.
    Bind(set);
    m_gl->BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(std::uint32_t)), indices,
                     GL_DYNAMIC_DRAW);
    m_indexCounts[set] = static_cast<GLsizei>(count);
    Unbind();
}

void MeshBuffer::ReplaceVertices(std::size_t first, const MeshData::Vertex* vertices, std::size_t count)
{
    // This binding is not vertex array state, so no vertex array is needed here. BufferSubData
    // cannot enlarge the buffer: first + count must stay within the uploaded vertices.
    m_gl->BindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    m_gl->BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(MeshData::Vertex)),
                        static_cast<GLsizeiptr>(count * sizeof(MeshData::Vertex)), vertices);
    m_gl->BindBuffer(GL_ARRAY_BUFFER, 0);
}

// Counts are in indices: first = 6 skips two triangles, a byte offset of 24.
void MeshBuffer::DrawIndices(std::size_t first, GLsizei count) const
{
    // With an index buffer bound, the "pointer" is a byte offset into it.
    m_gl->DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
}

} // namespace engine
