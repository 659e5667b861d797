#include "environment/VeldraShaderID.h"

#include <cstring>
#include <type_traits>

namespace Veldra
{

// AllIds copies ShaderIds as a plain run of ints, so it must stay exactly that.
static_assert(std::is_trivially_copyable_v<VeldraShaderID::ShaderIds>);
static_assert(sizeof(VeldraShaderID::ShaderIds) == VeldraShaderID::kShaderIdCount * sizeof(int));

const VeldraShaderID::ShaderIds& VeldraShaderID::Ids()
{
    // A function-local static is built exactly once, even when several threads ask first.
    static const ShaderIds ids;
    return ids;
}

std::array<int, VeldraShaderID::kShaderIdCount> VeldraShaderID::AllIds()
{
    std::array<int, kShaderIdCount> all{};
    std::memcpy(all.data(), &Ids(), sizeof(ShaderIds));
    return all;
}

} // namespace Veldra
