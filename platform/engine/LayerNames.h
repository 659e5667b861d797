#pragma once

#include <string_view>

namespace engine
{

/// The fixed names of the object layers (0..31). Layers without a name read as empty.
class LayerNames
{
public:
    LayerNames() = delete;

    /// The layer named `name`, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// The name of `layer`, or empty for an unnamed layer or one outside 0..31.
    static std::string_view LayerToName(int layer);
};

} // namespace engine
