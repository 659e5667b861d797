#pragma once

#include <array>
#include <string_view>

namespace Veldra
{

/// The toolkit's general shader names, indexed by rendering path.
class HVShaderNameUtility
{
public:
    HVShaderNameUtility() = delete;

    /// Index 0 is deliberately empty (no general shader); 1 forward, 2 deferred.
    static constexpr std::array<std::string_view, 3> ShaderName{"", "HVS/HV_General_Forward",
                                                                "HVS/HV_General_Deferred"};
};

} // namespace Veldra
