/*
 * Asks an OpenGL context for its strings and limits and keeps the answers in one process-wide
 * record. Read gathers them in a local record through small query helpers and assigns it to the
 * static member as its last step, so Info returns the defaults until then.
 */
#include "platform/render/GraphicsDevice.h"

#include <cstdio>
#include <cstring>

namespace engine
{
namespace
{
std::string Text(const GlFunctions& gl, GLenum what)
{
    // A failed query returns null, and building a std::string from null is undefined.
    const auto* text = reinterpret_cast<const char*>(gl.GetString(what));
    return text ? text : "";
}

int Integer(const GlFunctions& gl, GLenum what)
{
    GLint value = 0;
    gl.GetIntegerv(what, &value);
    return value;
}

/// "4.50 ..." -> 45; anything else 0.
int ShaderLevelOf(const std::string& glsl)
{
    int major = 0, minor = 0;
    // Both numbers must scan; "4.50" gives 4 and 50, the loop cuts 50 to 5, and the result is 45.
    if (std::sscanf(glsl.c_str(), "%d.%d", &major, &minor) != 2)
        return 0;
    while (minor >= 10)
        minor /= 10;
    return major * 10 + minor;
}
} // namespace

void GraphicsDevice::Read(const GlFunctions& gl)
{
    GraphicsDeviceInfo info;
    info.name = Text(gl, GL_RENDERER);
    info.vendor = Text(gl, GL_VENDOR);
    info.version = Text(gl, GL_VERSION);
    info.shadingLanguage = Text(gl, GL_SHADING_LANGUAGE_VERSION);
    info.shaderLevel = ShaderLevelOf(info.shadingLanguage);
    info.maxTextureSize = Integer(gl, GL_MAX_TEXTURE_SIZE);
    info.maxRenderTargets = Integer(gl, GL_MAX_DRAW_BUFFERS);
    // Core 3.3 always has texture arrays; copying between textures came with 4.3.
    info.textureArrays = true;
    int major = 0, minor = 0;
    // Text that does not start with a number leaves both at 0, so copyTexture stays false; "4.6.0"
    // gives 46.
    std::sscanf(info.version.c_str(), "%d.%d", &major, &minor);
    info.copyTexture = major * 10 + minor >= 43;
    // The NVIDIA extension is the one common way a core context tells its memory (in KiB).
    constexpr GLenum kDedicatedMemoryNvx = 0x9047;
    const int extensions = Integer(gl, GL_NUM_EXTENSIONS);
    for (int i = 0; i < extensions; ++i)
    {
        const auto* ext = reinterpret_cast<const char*>(gl.GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext && std::strcmp(ext, "GL_NVX_gpu_memory_info") == 0)
            info.memoryMB = Integer(gl, kDedicatedMemoryNvx) / 1024;
    }
    // Clears errors the queries may have queued, so a later check does not blame them on its own
    // call.
    while (gl.GetError() != GL_NO_ERROR)
    {
    }
    m_info = info;
}

} // namespace engine
