#pragma once

#include "platform/render/GlFunctions.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine
{

/// One size of a TrueType font rasterised into a single-channel texture: the printable Latin-1
/// characters (32..255), with the metrics to lay out text in pixels. Characters outside that range
/// draw as '?'. Created, used and destroyed while the context of `gl` is current.
class FontAtlas
{
public:
    /// The font the user interface uses.
    static std::filesystem::path DefaultFontPath();
    /// Reads a font file whole; empty (logged) when it cannot be read.
    static std::shared_ptr<const std::vector<std::uint8_t>> ReadFontFile(const std::filesystem::path& path);

    /// Rasterises `font` (a whole TrueType file) at `pixelHeight` pixels (clamped to 4..256); null
    /// (logged) when the data is no usable font.
    static std::unique_ptr<FontAtlas>
    Create(const GlFunctions& gl, std::shared_ptr<const std::vector<std::uint8_t>> font, float pixelHeight);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// One character's textured rectangle: pixel corners relative to the pen (y grows downwards,
    /// the baseline at 0) and texture coordinates.
    struct Quad
    {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };
    /// The quad of `codepoint` at pen position `penX`; advances `penX` past the character.
    Quad Place(std::uint32_t codepoint, float& penX) const;
    /// Width in pixels of a line of UTF-8 text (no line breaks).
    float LineWidth(std::string_view utf8) const;
    /// Pixels from the baseline to the top of the tallest letters, and to the bottom of the lowest.
    float Ascent() const { return m_ascent; }
    float Descent() const { return m_descent; }
    /// Distance between baselines of consecutive lines, pixels.
    float LineHeight() const { return m_ascent - m_descent + m_lineGap; }
    GLuint Texture() const { return m_texture; }

    /// Decodes the next code point of UTF-8 text at `index`, advancing it; malformed bytes give '?'.
    static std::uint32_t NextCodepoint(std::string_view utf8, std::size_t& index);

private:
    explicit FontAtlas(const GlFunctions& gl) : m_gl(&gl) {}

    static constexpr int FirstChar = 32;
    static constexpr int CharCount = 224;

    const GlFunctions* m_gl;
    std::shared_ptr<const std::vector<std::uint8_t>> m_font;
    std::vector<std::uint8_t> m_packedChars; ///< stb's packed-character records, CharCount of them
    int m_size = 0;
    float m_ascent = 0.0f;
    float m_descent = 0.0f;
    float m_lineGap = 0.0f;
    GLuint m_texture = 0;
};

} // namespace engine
