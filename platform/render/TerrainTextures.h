#pragma once

#include "platform/engine/physics/TerrainSurface.h"
#include "platform/render/GlFunctions.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine
{

/// The pictures terrain layers are painted with, made in code: a layer's texture name picks one of
/// "rock", "grass", "snow" and "gravel" (a neutral grey for any other name), each a pair of colours
/// and a tiling noise grain between them. The grains of a terrain's four layers share one mipmapped
/// picture, a channel each, so the ground costs the software rasteriser two lookups a pixel (splat
/// map and grain) instead of five. Created, used and destroyed while the context of `gl` is current.
class TerrainTextures
{
public:
    /// Texels per side of every picture.
    static constexpr int Size = 128;

    explicit TerrainTextures(const GlFunctions& gl) : m_gl(&gl) {}
    ~TerrainTextures();
    TerrainTextures(const TerrainTextures&) = delete;
    TerrainTextures& operator=(const TerrainTextures&) = delete;

    /// The grain picture of four layers' texture names (channel i for layer i), made the first time
    /// they are asked for together.
    GLuint Grain(const std::array<std::string, 4>& names);
    /// Each channel's mean over that picture: the grain a layer fades to far away, where the
    /// mipmaps have averaged it.
    std::array<float, 4> MeanGrain(const std::array<std::string, 4>& names);
    /// The colours a layer's grain runs between.
    static void Colours(const std::string& name, std::array<float, 3>& dark, std::array<float, 3>& light);

private:
    struct Picture
    {
        GLuint texture = 0;
        std::array<float, 4> mean{};
    };
    const Picture& PictureOf(const std::array<std::string, 4>& names);

    const GlFunctions* m_gl;
    std::unordered_map<std::string, Picture> m_textures;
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
