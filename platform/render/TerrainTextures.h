#pragma once

#include "platform/engine/physics/TerrainSurface.h"
#include "platform/render/GlFunctions.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine
{

/// The pictures terrain layers are painted with, made in code on first use: a layer's texture name
/// picks one of "rock", "grass", "snow" and "gravel" (a neutral grey for any other name). Each is a
/// small tiling, mipmapped noise picture, so far ground does not shimmer. Created, used and
/// destroyed while the context of `gl` is current.
class TerrainTextures
{
public:
    /// Texels per side of every picture.
    static constexpr int Size = 128;

    explicit TerrainTextures(const GlFunctions& gl) : m_gl(&gl) {}
    ~TerrainTextures();
    TerrainTextures(const TerrainTextures&) = delete;
    TerrainTextures& operator=(const TerrainTextures&) = delete;

    /// The texture for a layer's texture name, made the first time it is asked for.
    GLuint Get(const std::string& name);

private:
    const GlFunctions* m_gl;
    std::unordered_map<std::string, GLuint> m_textures;
};

/// A terrain's first splat map on the GPU: four 8-bit weights per texel, filtered between texels.
class SplatTexture
{
public:
    /// Null for a map without texels.
    static std::unique_ptr<SplatTexture> Create(const GlFunctions& gl, const SplatMap& map);
    ~SplatTexture();
    SplatTexture(const SplatTexture&) = delete;
    SplatTexture& operator=(const SplatTexture&) = delete;
    GLuint Id() const { return m_texture; }

private:
    SplatTexture(const GlFunctions& gl, GLuint texture) : m_gl(&gl), m_texture(texture) {}
    const GlFunctions* m_gl;
    GLuint m_texture;
};

} // namespace engine
