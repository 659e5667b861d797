#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace content::synth
{

// Small building blocks for the game's sounds, all made in code: oscillators, noise, envelopes
// and filters over mono float buffers at one sample rate.

/// Samples per second of every synthesised clip.
constexpr int kSampleRate = 48000;

/// A silent buffer of this many seconds.
std::vector<float> Silence(double seconds);
/// Seconds to a sample index.
std::size_t At(double seconds);

/// Repeatable white noise in -1..1: the same seed gives the same sound on every run.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    float Next();

private:
    std::uint32_t m_state;
};

/// A one-pole low-pass filter; `cutoffHz` may change from sample to sample.
class LowPass
{
public:
    float Process(float input, float cutoffHz);

private:
    float m_state = 0.0f;
};

/// Frequency of a note, in semitones from A4 (440 Hz).
float Note(int semitonesFromA4);

/// Adds a sine tone from `start` for `seconds`, sliding from `fromHz` to `toHz`, with a linear
/// attack of `attack` seconds and an exponential decay to about -60 dB at its end.
void AddTone(std::vector<float>& buffer, double start, double seconds, float fromHz, float toHz,
             float amplitude, double attack = 0.005);
/// Adds a plucked, bell-like note: the fundamental with a few decaying overtones.
void AddBell(std::vector<float>& buffer, double start, double seconds, float hz, float amplitude);
/// Adds a burst of low-passed noise whose cutoff glides from `fromHz` to `toHz` while it decays.
void AddNoiseBurst(std::vector<float>& buffer, double start, double seconds, float fromHz, float toHz,
                   float amplitude, std::uint32_t seed);

/// Scales the buffer so that its loudest sample has this magnitude.
void Normalise(std::vector<float>& buffer, float peak);
/// Blends the last `seconds` into the first ones and drops them, so the buffer loops without a
/// click.
void MakeLoopable(std::vector<float>& buffer, double seconds);

/// Folds what lies past `loopSeconds` back onto the start and cuts the buffer there, so notes that
/// ring over the loop's end go on ringing at its start.
void WrapAround(std::vector<float>& buffer, double loopSeconds);

} // namespace content::synth
