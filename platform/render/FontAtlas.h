#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine
{

class CanvasAtlas;

/// One size of a TrueType font rasterised into the user interface's texture (white, with the glyph
/// coverage as alpha): the printable Latin-1 characters (32..255), with the metrics to lay out text
/// in pixels. Characters outside that range draw as '?'. Valid while the texture keeps the
/// generation it was made in.
class FontAtlas
{
public:
    /// The font the user interface uses.
    static std::filesystem::path DefaultFontPath();
    /// Reads a font file whole; empty (logged) when it cannot be read.
    static std::shared_ptr<const std::vector<std::uint8_t>> ReadFontFile(const std::filesystem::path& path);

    /// Rasterises `font` (a whole TrueType file) at `pixelHeight` pixels (clamped to 4..256); null
    /// (logged) when the data is no usable font.
    static std::unique_ptr<FontAtlas> Create(std::shared_ptr<const std::vector<std::uint8_t>> font,
                                             float pixelHeight);
    /// Copies the characters into `texture`; false when it has no room left. Quads are valid from
    /// then on while the texture keeps that generation (see PlacedGeneration).
    bool PlaceIn(CanvasAtlas& texture);
    /// The texture generation the characters were last placed in; -1 before the first time.
    int PlacedGeneration() const { return m_placedGeneration; }

    /// One character's textured rectangle: pixel corners relative to the pen (y grows downwards,
    /// the baseline at 0) and coordinates in the user interface's texture.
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

    /// Decodes the next code point of UTF-8 text at `index`, advancing it; malformed bytes give '?'.
    static std::uint32_t NextCodepoint(std::string_view utf8, std::size_t& index);

private:
    FontAtlas() = default;

    static constexpr int FirstChar = 32;
    static constexpr int CharCount = 224;

    std::shared_ptr<const std::vector<std::uint8_t>> m_font;
    std::vector<std::uint8_t> m_packedChars; ///< stb's packed-character records, CharCount of them
    std::vector<std::uint8_t> m_coverage;    ///< the packed characters' rows in use, m_size wide
    int m_rows = 0;                          ///< rows of m_coverage
    int m_placedGeneration = -1;
    int m_size = 0;         ///< side of the square the characters were packed in, pixels
    float m_regionX = 0.0f; ///< where that square's top-left corner lies in the texture
    float m_regionY = 0.0f;
    float m_ascent = 0.0f;
    float m_descent = 0.0f;
    float m_lineGap = 0.0f;
};

} // namespace engine
