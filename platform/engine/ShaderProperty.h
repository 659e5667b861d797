#pragma once

#include <string_view>

namespace engine
{

/// Process-wide registry that turns shader property names into small integer ids, so materials and
/// global shader values are keyed by an int instead of a string on every set and get.
class ShaderProperty
{
public:
    ShaderProperty() = delete;

    /// The id of `name`: the same id for the same name for the whole process. Ids start at 1 and are
    /// handed out in the order names are first asked for; 0 is never an id. Any thread.
    static int IdOf(std::string_view name);

    /// The name behind `id`, or an empty view for 0, negative or never-issued ids. The view stays
    /// valid for the whole process. Any thread.
    static std::string_view NameOf(int id);
};

} // namespace engine
