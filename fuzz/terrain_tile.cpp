// The terrain tile reader on any bytes: it never throws or crashes, allocates only what the
// checked header allows, and a refusal says why.
#include "fuzz/FuzzCheck.h"
#include "world/streaming/TerrainTileFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<unsigned char> bytes(data, data + size);
    std::string error;
    const std::optional<engine::SceneDescription> scene = Veldra::ParseTerrainTile(bytes, error);
    Check(scene.has_value() || !error.empty());
    return 0;
}
