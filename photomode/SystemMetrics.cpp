/*
 * Fills the texts from kernel files, system calls, the graphics device and the engine, each
 * reading formatted by a small helper. A file that is missing or lacks the key yields an empty
 * string, which a fallback then replaces, while a failing uname or sysinfo call throws. Gather
 * needs uname first, because its machine and system names serve as fallbacks for later texts.
 */
#include "photomode/SystemMetrics.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/ui/Screen.h"

#include <fstream>
#include <stdexcept>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

namespace Veldra
{
namespace
{
constexpr const char* kEngineName = "Ridgehaul Engine";
constexpr const char* kEngineVersion = "1.0";

/// The value of the first "key : value" line of a /proc-style file whose key is `key`.
std::string KeyedLine(const char* path, const std::string& key, char separator)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        // The key only has to start the line, so a longer key with the same beginning would match
        // as well.
        if (line.rfind(key, 0) != 0)
            continue;
        const std::size_t at = line.find(separator);
        if (at == std::string::npos)
            continue;
        std::string value = line.substr(at + 1);
        // Strips blanks and the opening quote, then the loop strips the closing one: "Some Linux
        // 1" in quotes comes out bare. A value of blanks alone becomes empty, as the search then
        // finds nothing and the erase takes the whole string.
        value.erase(0, value.find_first_not_of(" \t\""));
        while (!value.empty() && (value.back() == '"' || value.back() == ' '))
            value.pop_back();
        return value;
    }
    return "";
}

std::string FirstLine(const char* path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string Or(std::string value, const char* fallback)
{
    return value.empty() ? fallback : value;
}
} // namespace

std::string SystemMetrics::ShaderModelText(int level)
{
    // The split below needs exactly two digits: 45 gives 4 and 5, while 9 or 100 has no such
    // reading.
    if (level < 10 || level > 99)
        return "SM: N/A";
    return "SM: " + std::to_string(level / 10) + "." + std::to_string(level % 10);
}

std::string SystemMetrics::GpuSpecText(int shaderLevel, int videoMemoryMB)
{
    // The number stays even when it is unknown, so a size of 0 reads "VRAM: 0 N/A".
    std::string text = ShaderModelText(shaderLevel) + ", VRAM: " + std::to_string(videoMemoryMB);
    return text + (videoMemoryMB < 1 ? " N/A" : " MB");
}

std::string SystemMetrics::MemoryText(int systemMemoryMB)
{
    return systemMemoryMB < 1 ? "N/A" : std::to_string(systemMemoryMB);
}

std::string SystemMetrics::ScreenText(int width, int height, int refreshHz, int windowWidth, int windowHeight,
                                      float dpi)
{
    std::string text = std::to_string(width) + "x" + std::to_string(height) + " @" +
                       std::to_string(refreshHz) + " Hz [window size: " + std::to_string(windowWidth) + "x" +
                       std::to_string(windowHeight);
    // The cast drops the fraction: 96.7 shows as 96.
    if (dpi > 0.0f)
        text += ", DPI: " + std::to_string(static_cast<int>(dpi));
    return text + "]";
}

void SystemMetrics::Gather(engine::Engine& engine)
{
    // Appended in place: GCC 12 misreads the temporaries of a chain of + as overflowing.
    m_engineVersion = kEngineName;
    m_engineVersion.append(" v").append(kEngineVersion);
    utsname system{};
    if (uname(&system) != 0)
        throw std::runtime_error("the kernel does not name the system");
    m_deviceName = system.nodename;
    m_deviceType = "Desktop";
    // Without a readable release name the kernel's system name stands in and so appears twice,
    // before the brackets and inside them.
    m_OS = Or(KeyedLine("/etc/os-release", "PRETTY_NAME", '='), system.sysname) + " (" + system.sysname +
           " " + system.release + ")";
    m_platform = std::string(engine.App().Platform()) + (engine.App().Headless() ? " Headless" : " Player");
    m_deviceModel = Or(FirstLine("/sys/devices/virtual/dmi/id/product_name"), system.machine);
    // The count is of hardware threads, not physical cores, and the standard lets it be 0 when it
    // can't be determined.
    m_processor = Or(KeyedLine("/proc/cpuinfo", "model name", ':'), system.machine) + " - " +
                  std::to_string(std::thread::hardware_concurrency()) + " cores";

    const engine::GraphicsDeviceInfo& gpu = engine::GraphicsDevice::Info();
    m_gpu = Or(gpu.name, "no graphics device");
    m_gpuDevice = "OpenGLCore - " + Or(gpu.version, "N/A");
    m_gpuCapabilities = std::string("TA: ") + (gpu.textureArrays ? "True" : "False") +
                        ", MT: " + std::to_string(gpu.maxTextureSize) +
                        ", NPOT: Full, RTC: " + std::to_string(gpu.maxRenderTargets) +
                        ", CT: " + (gpu.copyTexture ? "Copy" : "Basic");
    m_gpuSpec = GpuSpecText(gpu.shaderLevel, gpu.memoryMB);

    struct sysinfo memory
    {
    };
    if (sysinfo(&memory) != 0)
        throw std::runtime_error("the kernel does not tell the memory size");
    // totalram counts units of mem_unit bytes, so the product is formed in 64 bits before the
    // shift turns bytes into MB: 4194304 units of 4096 bytes give 16384.
    m_ram = MemoryText(
        static_cast<int>(static_cast<unsigned long long>(memory.totalram) * memory.mem_unit >> 20));

    const engine::Vector2 screen = engine::ui::Screen::Size(engine);
    const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
    // The window layer does not report the display's refresh rate or density: the frame clock paces
    // at 60 Hz and the density is unknown.
    m_screenInfo = ScreenText(w, h, 60, w, h, 0.0f);
    m_quality = std::to_string(engine.App().Quality().level);
}

} // namespace Veldra
