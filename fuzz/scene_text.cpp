// The scene file reader on any text: it never throws or crashes, and a refusal says why.
#include "fuzz/FuzzCheck.h"
#include "platform/engine/SceneFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<engine::SceneDescription> scene = engine::ParseSceneText(text, error);
    Check(scene.has_value() || !error.empty());
    return 0;
}
