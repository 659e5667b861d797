#pragma once

#include <string_view>

namespace Veldra
{

/// Names and ids of the water refraction command buffer.
class CommandBufferManagerShaderID
{
public:
    CommandBufferManagerShaderID() = delete;

    /// Name of the refraction command buffer.
    static constexpr std::string_view cbufName = "Echo_Refaction";
    /// Id of the grab texture inside the command buffer.
    static constexpr int grabID = 0;

    /// The shader property ids of the command buffer.
    struct ShaderIds
    {
        /// Id of "_CameraOpaqueTexture".
        int m_cameraOpaqueTexture = 0;
    };

    /// The ids, obtained from the engine on the first call (any thread) and fixed for the process.
    static const ShaderIds& Ids();
};

} // namespace Veldra
