/*
 * Builds sounds by summing into float buffers. A caller starts with a silent buffer, layers tones
 * and noise bursts over it by addition, so overlapping parts may pass 1, and scales the peak at
 * the end. Buffers meant to loop are made longer than the loop, and the surplus is blended or
 * folded into the start before it is cut off. Noise and filter objects carry state between
 * samples, so each independent sound needs its own.
 */
#include "content/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content::synth
{
namespace
{
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kDecayTo60dB = 6.9f; // e^-6.9 is about 0.001
} // namespace

std::vector<float> Silence(double seconds)
{
    return std::vector<float>(At(seconds), 0.0f);
}

std::size_t At(double seconds)
{
    // Negative times clamp to 0 and fractions of a sample are dropped: 0.5 s gives 24000.
    return static_cast<std::size_t>(std::max(seconds, 0.0) * kSampleRate);
}

float Noise::Next()
{
    // xorshift32: cheap, repeatable and without audible pattern at these lengths.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // The state is never 0, since the constructor swaps a zero seed for 1 and the shifts keep it
    // nonzero; a zero state would repeat -1 forever.
    return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
}

float LowPass::Process(float input, float cutoffHz)
{
    // The coefficient stays between 0 and 1 for cutoffs from 0 up, so the output cannot overshoot
    // its input: 7000 Hz gives about 0.6.
    const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / kSampleRate);
    m_state += a * (input - m_state);
    return m_state;
}

float Note(int semitonesFromA4)
{
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

void AddTone(std::vector<float>& buffer, double start, double seconds, float fromHz, float toHz,
             float amplitude, double attack)
{
    const std::size_t first = At(start);
    const std::size_t count = At(seconds);
    float phase = 0.0f;
    for (std::size_t i = 0; i < count && first + i < buffer.size(); ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        const float hz = fromHz + (toHz - fromHz) * t;
        // Phase is accumulated step by step, so a sliding pitch stays continuous; wrapping it
        // keeps the float precise in long tones.
        phase = std::fmod(phase + kTwoPi * hz / kSampleRate, kTwoPi);
        const float time = static_cast<float>(i) / kSampleRate;
        const float rise = attack > 0.0 ? std::min(time / static_cast<float>(attack), 1.0f) : 1.0f;
        buffer[first + i] += amplitude * rise * std::exp(-kDecayTo60dB * t) * std::sin(phase);
    }
}

void AddBell(std::vector<float>& buffer, double start, double seconds, float hz, float amplitude)
{
    // Overtones a little off the harmonic series ring like a struck bar; higher ones die sooner.
    AddTone(buffer, start, seconds, hz, hz, amplitude);
    AddTone(buffer, start, seconds * 0.6, hz * 2.0f, hz * 2.0f, amplitude * 0.35f);
    AddTone(buffer, start, seconds * 0.3, hz * 3.01f, hz * 3.01f, amplitude * 0.15f);
}

void AddNoiseBurst(std::vector<float>& buffer, double start, double seconds, float fromHz, float toHz,
                   float amplitude, std::uint32_t seed)
{
    Noise noise(seed);
    LowPass filter;
    const std::size_t first = At(start);
    const std::size_t count = At(seconds);
    for (std::size_t i = 0; i < count && first + i < buffer.size(); ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        // A rise over 2 ms, 96 samples, keeps the burst from starting with a click.
        const float rise = std::min(static_cast<float>(i) / (0.002f * kSampleRate), 1.0f);
        const float cutoff = fromHz + (toHz - fromHz) * t;
        buffer[first + i] +=
            amplitude * rise * std::exp(-kDecayTo60dB * t) * filter.Process(noise.Next(), cutoff);
    }
}

void Normalise(std::vector<float>& buffer, float peak)
{
    float loudest = 0.0f;
    for (float s : buffer)
        loudest = std::max(loudest, std::fabs(s));
    // A silent buffer stays as it is, which avoids dividing by zero.
    if (loudest <= 0.0f)
        return;
    for (float& s : buffer)
        s *= peak / loudest;
}

void MakeLoopable(std::vector<float>& buffer, double seconds)
{
    // Capped at half the buffer so that head and tail never overlap.
    const std::size_t overlap = std::min(At(seconds), buffer.size() / 2);
    if (overlap == 0)
        return;
    const std::size_t tail = buffer.size() - overlap;
    for (std::size_t i = 0; i < overlap; ++i)
    {
        const float fadeIn = static_cast<float>(i) / static_cast<float>(overlap);
        // The first sample becomes buffer[tail], the natural successor of the last one kept, and
        // the head then fades back in.
        buffer[i] = buffer[i] * fadeIn + buffer[tail + i] * (1.0f - fadeIn);
    }
    buffer.resize(tail);
}

void WrapAround(std::vector<float>& buffer, double loopSeconds)
{
    const std::size_t loop = At(loopSeconds);
    if (loop == 0 || buffer.size() <= loop)
        return;
    // The modulo lets a tail longer than the loop fold around several times.
    for (std::size_t i = loop; i < buffer.size(); ++i)
        buffer[(i - loop) % loop] += buffer[i];
    buffer.resize(loop);
}

} // namespace content::synth
