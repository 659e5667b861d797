// Writes the streamed world's tile files: ridgehaul_worldgen --out DIR [--seed N] [--tiles N | NxM]
// [--tile-size M] [--resolution R] [--threads T]. --tiles 32 makes 32 x 32 tiles, 48x16 48 along x.
#include "tools/WorldGenerator.h"

#include <charconv>
#include <chrono>
#include <iostream>
#include <string>

namespace
{
// Succeeds only if the whole text is one number of the type of `out`: from_chars skips no leading
// spaces, and the end check turns down leftovers, so "12m" fails although 12 was already stored.
bool ReadNumber(const std::string& text, auto& out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

/// "N" (a square world) or "NxM" (N tiles along x, M along z), each at least 1.
bool ReadTileCounts(const std::string& text, int& x, int& z)
{
    // For "48x16" the split at index 2 gives "48" and "16". A missing side, as in "x16", leaves an
    // empty text that ReadNumber rejects, and "4x4x4" fails because "4x4" is not a number.
    const std::size_t by = text.find('x');
    // Both counts come from the same text, so checking x covers z too.
    if (by == std::string::npos)
        return ReadNumber(text, x) && ReadNumber(text, z) && x > 0;
    return ReadNumber(text.substr(0, by), x) && ReadNumber(text.substr(by + 1), z) && x > 0 && z > 0;
}
} // namespace

// Options come in name and value pairs. The exit code is 2 for a bad command line, 1 when writing
// the world fails and 0 on success.
int main(int argc, char** argv)
{
    tools::WorldSettings settings;
    std::string out;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        // An option that ends the command line has no value, so it is refused whichever option it
        // is.
        bool ok = i + 1 < argc;
        if (option == "--out")
            out = value;
        else if (option == "--seed")
            ok = ok && ReadNumber(value, settings.seed);
        else if (option == "--tiles")
            ok = ok && ReadTileCounts(value, settings.tilesX, settings.tilesZ);
        else if (option == "--tile-size")
            ok = ok && ReadNumber(value, settings.tileSize) && settings.tileSize > 0;
        else if (option == "--resolution")
            ok = ok && ReadNumber(value, settings.resolution) && settings.resolution >= 2;
        else if (option == "--threads")
            ok = ok && ReadNumber(value, settings.threads);
        else
            ok = false;
        if (!ok)
        {
            std::cerr << "ridgehaul_worldgen: bad option " << option << " " << value << "\n"
                      << "usage: ridgehaul_worldgen --out DIR [--seed N] [--tiles N | NxM] [--tile-size M] "
                         "[--resolution R] [--threads T]\n";
            return 2;
        }
        // Steps over the value just used; the loop's own increment then reaches the next option
        // name.
        ++i;
    }
    if (out.empty())
    {
        std::cerr << "ridgehaul_worldgen: --out DIR is required\n";
        return 2;
    }
    // The steady clock never runs backwards, so a change of system time cannot distort the
    // duration.
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    if (!tools::WorldGenerator(settings).Write(out, error))
    {
        std::cerr << "ridgehaul_worldgen: " << error << "\n";
        return 1;
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::cout << "ridgehaul_worldgen: " << settings.tilesX * settings.tilesZ << " tiles in " << out << " ("
              << ms.count() << " ms)\n";
    return 0;
}
