/*
 * Synthesises looping weather clips and adds the ones the clip library lacks. Each is built a
 * quarter of a second longer than its 4 s loop, the surplus is blended into the start, and only
 * then is the peak scaled, so it is measured on the samples that remain. Fixed seeds make the
 * clips the same on every run.
 */
#include "content/audio/WeatherSounds.h"

#include "content/audio/Synth.h"
#include "platform/engine/audio/AudioClip.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace content
{
namespace
{
using namespace synth;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr double kLoop = 4.0;
constexpr double kBlend = 0.25;

void Add(const char* name, std::vector<float> samples)
{
    engine::AudioClipLibrary::Register(std::make_shared<engine::AudioClip>(name, kSampleRate, std::move(samples)));
}

// A bed of soft hiss with thousands of small drop ticks on top.
std::vector<float> Rain()
{
    std::vector<float> out = Silence(kLoop + kBlend);
    Noise noise(31);
    LowPass bed;
    for (float& s : out)
        s = 0.5f * bed.Process(noise.Next(), 2500.0f);
    Noise drops(37);
    const std::size_t count = static_cast<std::size_t>(900 * (kLoop + kBlend));
    for (std::size_t i = 0; i < count; ++i)
    {
        // Noise in -1..1 is mapped to 0..1; the latest start, 4.23 s, leaves room for a 12 ms tick
        // before the buffer ends at 4.25 s.
        const double at = (drops.Next() * 0.5 + 0.5) * (kLoop + kBlend - 0.02);
        const float pitch = 2500.0f + 3000.0f * (drops.Next() * 0.5f + 0.5f);
        // Amplitude varies from 0.05 to 0.45, and a separate seed per tick keeps the drops from
        // sharing one waveform.
        AddNoiseBurst(out, at, 0.012, pitch, pitch * 0.4f, 0.25f + 0.2f * drops.Next(), 41 + static_cast<std::uint32_t>(i));
    }
    MakeLoopable(out, kBlend);
    Normalise(out, 0.6f);
    return out;
}

// Low rushing noise whose loudness and brightness swell in slow gusts.
std::vector<float> Wind(float cutoff, float gustiness, std::uint32_t seed)
{
    std::vector<float> out = Silence(kLoop + kBlend);
    Noise noise(seed);
    LowPass low;
    LowPass body;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        // The 4 s swell fits the loop exactly, while the 1.3 s one does not and relies on the
        // blend at the seam. With gustiness 0.4 the gust stays within 0.28 to 0.92, so the cutoff
        // it scales remains positive.
        const float gust = 0.6f + gustiness * (0.5f * std::sin(kTwoPi * t / 4.0f) + 0.3f * std::sin(kTwoPi * t / 1.3f + 1.0f));
        out[i] = gust * body.Process(low.Process(noise.Next(), cutoff * gust), cutoff * 1.5f);
    }
    MakeLoopable(out, kBlend);
    Normalise(out, 0.6f);
    return out;
}
} // namespace

void WeatherSounds::Register()
{
    if (!engine::AudioClipLibrary::Find(kRain))
        Add(kRain, Rain());
    if (!engine::AudioClipLibrary::Find(kWind))
        Add(kWind, Wind(500.0f, 0.4f, 43));
    // Snow reuses the wind recipe, with half the cutoff and a quarter of the gustiness.
    if (!engine::AudioClipLibrary::Find(kSnow))
        Add(kSnow, Wind(250.0f, 0.1f, 47));
}

} // namespace content
