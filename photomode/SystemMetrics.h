#pragma once

#include <string>

namespace engine
{
class Engine;
}

namespace Veldra
{

/// What photo mode shows about the machine it runs on, read from it when photo mode opens.
struct SystemMetrics
{
    std::string m_engineVersion;
    std::string m_OS;
    std::string m_deviceName;
    std::string m_deviceType;
    std::string m_deviceModel;
    std::string m_platform;
    std::string m_processor;
    std::string m_ram;
    std::string m_gpu;
    std::string m_gpuDevice;
    std::string m_gpuSpec;
    std::string m_gpuCapabilities;
    std::string m_screenInfo;
    std::string m_quality;

    /// Reads every text from the machine: the graphics driver, /proc, the kernel, the screen.
    /// Throws std::exception when a reading fails; what was read before stays.
    void Gather(engine::Engine& engine);

    /// "SM: 4.5" for a shader level 10..99 (major x 10 + minor), else "SM: N/A".
    static std::string ShaderModelText(int shaderLevel);
    /// The shader model, then ", VRAM: <MB> MB", or "<MB> N/A" when the size is below 1.
    static std::string GpuSpecText(int shaderLevel, int videoMemoryMB);
    /// The memory in MB, or "N/A" below 1.
    static std::string MemoryText(int systemMemoryMB);
    /// "1280x720 @60 Hz [window size: 1280x720]" with ", DPI: <dpi>" inside the brackets when known.
    static std::string ScreenText(int width, int height, int refreshHz, int windowWidth, int windowHeight,
                                  float dpi);
};

} // namespace Veldra
