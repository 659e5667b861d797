/*
 * Collects the stereo frames that the audio system hands to Append, then measures or saves them.
 * The constructor registers with the system and the destructor unregisters, unless Detach has
 * already cleared the pointer because the system went first. Times are turned into frame numbers
 * with the rate taken at construction, and frame f has its left sample at index 2f and its right
 * one at 2f + 1.
 */
#include "platform/engine/audio/AudioRecorder.h"

#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace engine
{
namespace
{
constexpr int kChannels = AudioDevice::kLoopbackChannels;

void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes)
{
    // Lowest byte first: 0x0102 in two bytes is written as 02, 01.
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}
} // namespace

AudioRecorder::AudioRecorder(Engine& engine) : m_system(&AudioSystem::Of(engine))
{
    m_system->AddRecorder(*this);
    AudioDevice* device = m_system->Device();
    // Without a device the loopback rate stands in, so Seconds does not divide by zero.
    m_sampleRate = device ? device->SampleRate() : AudioDevice::kLoopbackSampleRate;
}

AudioRecorder::~AudioRecorder()
{
    if (m_system)
        m_system->RemoveRecorder(*this);
}

double AudioRecorder::Seconds() const
{
    // Counts whole frames before dividing: 96000 samples are 48000 frames, or 1 s at 48000 Hz.
    return static_cast<double>(m_samples.size() / kChannels) / m_sampleRate;
}

void AudioRecorder::Append(const float* interleaved, int frames)
{
    m_samples.insert(m_samples.end(), interleaved,
                     interleaved + static_cast<std::ptrdiff_t>(frames) * kChannels);
}

float AudioRecorder::Level(int firstChannel, int channelStep, double fromSeconds, double toSeconds) const
{
    // Rounds to the nearest frame and limits it to the recording. Negative times read as 0, and a
    // span that is reversed or past the end leaves the loop below empty.
    const auto frameAt = [&](double seconds)
    {
        const auto frame = static_cast<std::int64_t>(std::llround(std::max(seconds, 0.0) * m_sampleRate));
        return std::min<std::size_t>(static_cast<std::size_t>(frame), m_samples.size() / kChannels);
    };
    const std::size_t first = frameAt(fromSeconds);
    const std::size_t last = frameAt(toSeconds);
    double sum = 0.0;
    std::size_t count = 0;
    // A step of 1 visits both channels of a frame; a step of kChannels visits just `firstChannel`.
    for (std::size_t frame = first; frame < last; ++frame)
        for (int c = firstChannel; c < kChannels; c += channelStep)
        {
            const double s = m_samples[frame * kChannels + static_cast<std::size_t>(c)];
            sum += s * s;
            ++count;
        }
    return count ? static_cast<float>(std::sqrt(sum / static_cast<double>(count))) : 0.0f;
}

float AudioRecorder::Rms(double fromSeconds, double toSeconds) const
{
    return Level(0, 1, fromSeconds, toSeconds);
}

float AudioRecorder::ChannelRms(int channel, double fromSeconds, double toSeconds) const
{
    // Channels out of range go to the nearest one, so 5 measures the right channel.
    return Level(std::clamp(channel, 0, kChannels - 1), kChannels, fromSeconds, toSeconds);
}

bool AudioRecorder::SaveWav(const std::filesystem::path& file) const
{
    std::ofstream out(file, std::ios::binary);
    if (!out)
        return false;
    const auto dataBytes = static_cast<std::uint32_t>(m_samples.size() * 2);
    out.write("RIFF", 4);
    // The 36 bytes after this field and before the samples are 4 for "WAVE", 24 for the format
    // block with its header, and 8 for the data header.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4); // format block size
    PutLittleEndian(out, 1, 2);  // integer samples
    PutLittleEndian(out, kChannels, 2);
    PutLittleEndian(out, static_cast<std::uint32_t>(m_sampleRate), 4);
    // Bytes per second: 48000 * 2 channels * 2 bytes = 192000. The next two fields are bytes per
    // frame and bits per sample.
    PutLittleEndian(out, static_cast<std::uint32_t>(m_sampleRate * kChannels * 2), 4);
    PutLittleEndian(out, kChannels * 2, 2);
    PutLittleEndian(out, 16, 2);
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
    for (float s : m_samples)
    {
        // The loopback mix has no limiter, so sums can pass 1 and would overflow 16 bits without
        // the clamp. 0.5 becomes 16384 and -1 becomes -32767.
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        PutLittleEndian(out, static_cast<std::uint16_t>(value), 2);
    }
    // Flushing first lets a failure to write buffered bytes show in the result.
    return static_cast<bool>(out.flush());
}

} // namespace engine
