#pragma once

#include "platform/render/GlFunctions.h"
#include "platform/render/MeshData.h"

#include <cstddef>
#include <memory>

namespace engine
{

/// A mesh uploaded to the GPU: a vertex array with position (attribute 0) and normal (attribute 1)
/// and a 32-bit index buffer. Created, drawn and destroyed while the context of `gl` is current.
class MeshBuffer
{
public:
    /// Uploads `mesh`; null (logged) for a mesh without triangles.
    static std::unique_ptr<MeshBuffer> Create(const GlFunctions& gl, const MeshData& mesh);
    ~MeshBuffer();
    MeshBuffer(const MeshBuffer&) = delete;
    MeshBuffer& operator=(const MeshBuffer&) = delete;

    /// Draws every triangle with the program and state in use.
    void Draw() const;
    /// Makes this mesh's vertex array the one drawn from, for several DrawIndices calls in a row.
    void Bind() const;
    /// Unbinds any vertex array.
    void Unbind() const;
    /// Draws `count` indices starting at index `first` (a multiple of three) while bound.
    void DrawIndices(std::size_t first, GLsizei count) const;
    /// Replaces the index buffer's contents with `count` indices into the same vertices (for meshes
    /// whose triangle list changes from frame to frame, such as a terrain's chosen detail levels).
    void ReplaceIndices(const std::uint32_t* indices, std::size_t count);
    /// Overwrites `count` vertices from vertex `first` on (which must already exist).
    void ReplaceVertices(std::size_t first, const MeshData::Vertex* vertices, std::size_t count);
    /// Number of indices (three per triangle).
    GLsizei IndexCount() const { return m_indexCount; }

private:
    explicit MeshBuffer(const GlFunctions& gl) : m_gl(&gl) {}

    const GlFunctions* m_gl;
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    GLsizei m_indexCount = 0;
};

} // namespace engine
