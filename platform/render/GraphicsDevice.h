#pragma once

#include "platform/render/GlFunctions.h"

#include <string>

namespace engine
{

/// What the OpenGL driver the process draws with says about itself, read once when a renderer is
/// made (one window or off-screen surface per process). Empty until then.
struct GraphicsDeviceInfo
{
    std::string name;            ///< the driver's renderer text, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
    std::string vendor;          ///< e.g. "Mesa"
    std::string version;         ///< the OpenGL version text
    std::string shadingLanguage; ///< the GLSL version text, e.g. "4.50"
    int shaderLevel = 0;         ///< major x 10 + minor of the GLSL version (45 for 4.50); 0 unknown
    int maxTextureSize = 0;      ///< texels a side
    int maxRenderTargets = 0;    ///< colour attachments one draw can write
    int memoryMB = 0;            ///< dedicated video memory where the driver tells it, else 0
    bool textureArrays = false;
    bool copyTexture = false; ///< the driver copies between textures without a draw
};

/// The process's graphics device record.
class GraphicsDevice
{
public:
    GraphicsDevice() = delete;
    static const GraphicsDeviceInfo& Info() { return m_info; }
    /// Reads the record from the context current on this thread.
    static void Read(const GlFunctions& gl);

private:
    inline static GraphicsDeviceInfo m_info;
};

} // namespace engine
