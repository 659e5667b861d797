/*
 * Paints the grain pictures of terrain layers in code and uploads them, like the splat weights, as
 * GL textures. A layer's name selects a palette, whose noise settings fill one channel of a
 * picture shared by four layers. Grain() and MeanGrain() go through one cache, so whichever is
 * asked first for a set of names builds, uploads and averages the picture and the other finds it
 * ready. Colours() reads the palette alone and touches no GL state.
 */
#include "platform/render/TerrainTextures.h"

#include "platform/render/TilingNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine
{
namespace
{
/// Octaves of tiling noise over the picture, 0..1.
float Fractal(int x, int y, int baseCells, int octaves, std::uint32_t seed)
{
    // The weights halve per octave, so three octaves sum to 0.5 + 0.25 + 0.125 = 0.875; dividing
    // by that total brings the result back to 0..1.
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0, cells = baseCells; o < octaves; ++o, cells *= 2, weight *= 0.5f)
    {
        // Four cells over 128 texels make a cell 32 texels wide, and texel 128 would land on cell
        // 4, the noise's period, so the picture tiles. Adding the octave number to the seed gives
        // each octave its own pattern.
        const float scale = static_cast<float>(cells) / TerrainTextures::Size;
        sum += weight * TilingNoise(x * scale, y * scale, cells, seed * 2654435761u + o);
        total += weight;
    }
    return sum / total;
}

struct Palette
{
    std::array<float, 3> dark, light;
    int baseCells, octaves;
    /// Ridged noise gives rock its cracks and strata.
    bool ridged;
};

Palette PaletteOf(const std::string& name)
{
    if (name == "rock")
        return {{0.30f, 0.28f, 0.26f}, {0.60f, 0.56f, 0.52f}, 4, 3, true};
    if (name == "grass")
        return {{0.16f, 0.30f, 0.08f}, {0.36f, 0.52f, 0.16f}, 4, 3, false};
    if (name == "snow")
        return {{0.80f, 0.84f, 0.90f}, {0.97f, 0.98f, 1.00f}, 4, 3, false};
    if (name == "gravel")
        return {{0.36f, 0.32f, 0.27f}, {0.62f, 0.57f, 0.49f}, 8, 2, false};
    return {{0.45f, 0.45f, 0.45f}, {0.55f, 0.55f, 0.55f}, 4, 2, false};
}

/// Grain 0..1 of a layer's picture at texel (x, y).
float GrainOf(const Palette& p, std::uint32_t seed, int x, int y)
{
    // Ridging folds the noise about its middle: 0.5 becomes 1 while 0 and 1 both become 0, so the
    // mid-level contours turn into bright lines.
    float t = Fractal(x, y, p.baseCells, p.octaves, seed);
    if (p.ridged)
        t = 1.0f - std::fabs(2.0f * t - 1.0f);
    // Stretches 0.2..0.8 to the full range and squeezes that into 0.25..0.75: 0.5 stays 0.5, 0.9
    // is cut to 0.75.
    return 0.25f + 0.5f * std::clamp((t - 0.2f) / 0.6f, 0.0f, 1.0f);
}

/// Channel i holds the grain of layer i's picture.
std::vector<std::uint8_t> MakeGrain(const std::array<std::string, 4>& names)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(TerrainTextures::Size) * TerrainTextures::Size *
                                     4);
    for (std::size_t c = 0; c < 4; ++c)
    {
        const Palette p = PaletteOf(names[c]);
        // The seed comes from the name alone, so a layer keeps its pattern whichever channel it
        // sits in, and two layers of one name get equal channels.
        const auto seed = static_cast<std::uint32_t>(std::hash<std::string>{}(names[c]));
        for (int y = 0; y < TerrainTextures::Size; ++y)
            for (int x = 0; x < TerrainTextures::Size; ++x)
                pixels[(static_cast<std::size_t>(y) * TerrainTextures::Size + x) * 4 + c] =
                    static_cast<std::uint8_t>(255.0f * GrainOf(p, seed, x, y));
    }
    return pixels;
}
} // namespace

TerrainTextures::~TerrainTextures()
{
    for (const auto& [name, picture] : m_textures)
        m_gl->DeleteTextures(1, &picture.texture);
}

void TerrainTextures::Colours(const std::string& name, std::array<float, 3>& dark,
                              std::array<float, 3>& light)
{
    const Palette p = PaletteOf(name);
    dark = p.dark;
    light = p.light;
}

GLuint TerrainTextures::Grain(const std::array<std::string, 4>& names)
{
    return PictureOf(names).texture;
}

std::array<float, 4> TerrainTextures::MeanGrain(const std::array<std::string, 4>& names)
{
    return PictureOf(names).mean;
}

const TerrainTextures::Picture& TerrainTextures::PictureOf(const std::array<std::string, 4>& names)
{
    // The order of names is part of the key because it decides the channels. The line breaks keep
    // "ab", "c" apart from "a", "bc".
    const std::string key = names[0] + '\n' + names[1] + '\n' + names[2] + '\n' + names[3];
    if (const auto found = m_textures.find(key); found != m_textures.end())
        return found->second;
    const GlFunctions& gl = *m_gl;
    const std::vector<std::uint8_t> pixels = MakeGrain(names);
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Size, Size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl.GenerateMipmap(GL_TEXTURE_2D);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    // The sum per channel is at most 128 * 128 * 255 = 4177920, below 2^24, so adding whole
    // numbers in a float stays exact.
    Picture picture{texture, {}};
    for (std::size_t i = 0; i < pixels.size(); ++i)
        picture.mean[i % 4] += static_cast<float>(pixels[i]);
    for (float& mean : picture.mean)
        mean /= 255.0f * static_cast<float>(pixels.size() / 4);
    // References to elements of an unordered_map survive rehashing, so the result stays valid as
    // further pictures are added.
    return m_textures.emplace(key, picture).first->second;
}

std::unique_ptr<SplatTexture> SplatTexture::Create(const GlFunctions& gl, const SplatMap& map)
{
    const auto texels = static_cast<std::size_t>(map.resolution) * map.resolution;
    // The loop below reads one weight set per texel, so a count that does not match the resolution
    // is refused as well.
    if (map.resolution <= 0 || map.weights.size() != texels)
        return nullptr;
    std::vector<std::uint8_t> bytes(texels * 4);
    // Clamping comes first because a value past 255 would wrap in the byte; 0.5 gives 127.5,
    // rounded to 128.
    for (std::size_t i = 0; i < texels; ++i)
        for (std::size_t c = 0; c < 4; ++c)
            bytes[i * 4 + c] =
                static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(map.weights[i][c], 0.0f, 1.0f)));
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, map.resolution, map.resolution, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  bytes.data());
    // No mipmaps are made here, and GL's default minifying filter would leave the texture
    // incomplete without them.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeating would blend the weights of the opposite border into the terrain's edge.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    return std::unique_ptr<SplatTexture>(new SplatTexture(gl, texture));
}

SplatTexture::~SplatTexture()
{
    m_gl->DeleteTextures(1, &m_texture);
}

} // namespace engine
