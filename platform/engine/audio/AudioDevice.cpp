/*
 * Opens and closes OpenAL devices, each with a single mixing context. Both open functions wrap the
 * raw handle in an AudioDevice at once, so that an early return closes it, then create the context
 * and store the sample rate. The loopback path also needs extension functions, which are looked up
 * once and used again by Render. The library acts on one current context, and opening a device
 * makes its own current, so code that uses several devices must call MakeCurrent before its al
 * calls.
 */
#include "platform/engine/audio/AudioDevice.h"

#include "platform/engine/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace engine
{
namespace
{
// The loopback entry points are an extension: looked up once, without a device.
struct LoopbackFunctions
{
    LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT isFormatSupported = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;

    static const LoopbackFunctions& Get()
    {
        static const LoopbackFunctions functions = []
        {
            LoopbackFunctions f;
            // Without the extension all pointers stay null, which Complete reports as unusable.
            if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
                return f;
            f.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
                alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            f.isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
                alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
            f.render =
                reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
            return f;
        }();
        return functions;
    }
    bool Complete() const { return open && isFormatSupported && render; }
};
} // namespace

// Takes ownership of the handle; the context and the sample rate are filled in later by the open
// functions.
AudioDevice::AudioDevice(ALCdevice_struct* device, bool loopback) : m_device(device), m_loopback(loopback)
{
    if (const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER))
        m_name = name;
}

AudioDevice::~AudioDevice()
{
    if (m_context)
    {
        // A context must not be current while it is destroyed. Another device's current context is
        // left alone.
        if (alcGetCurrentContext() == m_context)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
    }
    // The device goes last, because it cannot be closed while it still has a context.
    if (m_device)
        alcCloseDevice(m_device);
}

std::unique_ptr<AudioDevice> AudioDevice::OpenOutput()
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
    {
        Log::Warning("No sound output device could be opened");
        return nullptr;
    }
    std::unique_ptr<AudioDevice> opened(new AudioDevice(device, false));
    if (!opened->CreateContext(nullptr))
    {
        Log::Warning("The sound output device " + opened->m_name + " refused a mixing context");
        return nullptr;
    }
    // Asked only after the context exists, since creating it can change the rate the device mixes
    // at. It stays 0 if the query gives nothing.
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    opened->m_sampleRate = rate;
    return opened;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback()
{
    const LoopbackFunctions& f = LoopbackFunctions::Get();
    if (!f.Complete())
    {
        Log::Error("The sound library offers no loopback device");
        return nullptr;
    }
    ALCdevice* device = f.open(nullptr);
    if (!device)
    {
        Log::Error("The loopback sound device could not be opened");
        return nullptr;
    }
    std::unique_ptr<AudioDevice> opened(new AudioDevice(device, true));
    // Checked before the context is made, because the attributes below demand exactly this format.
    if (!f.isFormatSupported(device, kLoopbackSampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
    {
        Log::Error("The loopback sound device cannot mix stereo float samples");
        return nullptr;
    }
    // No limiter and no head-related filtering: what is recorded is the plain sum of the voices,
    // so levels measured in tests scale as the gains do.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 kLoopbackSampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    if (!opened->CreateContext(attributes))
    {
        Log::Error("The loopback sound device refused a mixing context");
        return nullptr;
    }
    opened->m_sampleRate = kLoopbackSampleRate;
    return opened;
}

bool AudioDevice::CreateContext(const int* attributes)
{
    m_context = alcCreateContext(m_device, attributes);
    if (!m_context)
        return false;
    // The distance model belongs to the current context, so this one has to be current before it
    // is set.
    MakeCurrent();
    // Positions come in metres; the gain falls with distance from a source's reference distance,
    // clamped at its maximum distance.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
}

void AudioDevice::MakeCurrent() const
{
    if (alcGetCurrentContext() != m_context)
        alcMakeContextCurrent(m_context);
}

// Leaves `out` untouched on an output device or when `frames` is not positive. At 48000 Hz, 800
// frames are 1/60 s and fill 1600 floats.
void AudioDevice::Render(float* out, int frames) const
{
    if (m_loopback && frames > 0)
        LoopbackFunctions::Get().render(m_device, out, frames);
}

} // namespace engine
