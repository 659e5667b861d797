#pragma once

#include "platform/render/GlFunctions.h"
#include "platform/render/MeshData.h"

#include <cstddef>
#include <memory>
#include <vector>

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

    /// Draws every triangle of index set 0 with the program and state in use.
    void Draw() const;
    /// Makes this mesh's vertex array, with index set `set`, the one drawn from, for several
    /// DrawIndices calls in a row.
    void Bind(std::size_t set = 0) const;
    /// Unbinds any vertex array.
    void Unbind() const;
    /// Draws `count` indices starting at index `first` (a multiple of three) while bound.
    void DrawIndices(std::size_t first, GLsizei count) const;
    /// Replaces the contents of index set `set` with `count` indices into the same vertices (for
    /// meshes whose triangle list changes from frame to frame, such as a terrain's chosen detail
    /// levels). Set 0 holds the mesh's own triangles; other sets are made on first use, so passes
    /// that choose different triangles each keep theirs instead of replacing each other's.
    void ReplaceIndices(const std::uint32_t* indices, std::size_t count, std::size_t set = 0);
    /// Overwrites `count` vertices from vertex `first` on (which must already exist).
    void ReplaceVertices(std::size_t first, const MeshData::Vertex* vertices, std::size_t count);
    /// Number of indices of set `set` (three per triangle; 0 for a set never filled).
    GLsizei IndexCount(std::size_t set = 0) const
    {
        return set < m_indexCounts.size() ? m_indexCounts[set] : 0;
    }

private:
    explicit MeshBuffer(const GlFunctions& gl) : m_gl(&gl) {}

    const GlFunctions* m_gl;
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    std::vector<GLuint> m_indexBuffers; ///< per index set; 0 where not made yet
    std::vector<GLsizei> m_indexCounts; ///< per index set
};

} // namespace engine
