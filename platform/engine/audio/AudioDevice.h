#pragma once

#include <memory>
#include <string>

// The library's handle types, as its header declares them.
struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine
{

/// One open sound device with its mixing context. Either the system's output, which plays in
/// real time on its own thread, or a loopback device, which mixes only when asked: exactly the
/// samples of one frame at a time, the same on every run. Closing it (the destructor) releases
/// the device; sources and buffers made in its context must be deleted before.
class AudioDevice
{
public:
    /// Samples per second of a loopback device.
    static constexpr int kLoopbackSampleRate = 48000;
    /// Channels of a loopback device's output (interleaved left, right).
    static constexpr int kLoopbackChannels = 2;

    /// The system's default output, or null (logged as a warning) when there is none.
    static std::unique_ptr<AudioDevice> OpenOutput();
    /// A loopback device mixing stereo float samples at kLoopbackSampleRate, or null (logged as
    /// an error) when the library cannot make one.
    static std::unique_ptr<AudioDevice> OpenLoopback();

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsLoopback() const { return m_loopback; }
    /// Output samples per second.
    int SampleRate() const { return m_sampleRate; }
    /// The device's name as the library reports it.
    const std::string& Name() const { return m_name; }
    /// Makes this device's context the one the library's calls act on.
    void MakeCurrent() const;
    /// Loopback only: mixes the next `frames` stereo frames into `out` (2 floats per frame).
    void Render(float* out, int frames) const;

private:
    AudioDevice(ALCdevice_struct* device, bool loopback);
    bool CreateContext(const int* attributes);

    ALCdevice_struct* m_device = nullptr;
    ALCcontext_struct* m_context = nullptr;
    bool m_loopback = false;
    int m_sampleRate = 0;
    std::string m_name;
};

} // namespace engine
