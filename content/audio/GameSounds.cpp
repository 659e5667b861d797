#include "content/audio/GameSounds.h"

#include "content/audio/Synth.h"
#include "platform/engine/audio/AudioClip.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace content
{
namespace
{
using namespace synth;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

void Add(const char* name, std::vector<float> samples)
{
    engine::AudioClipLibrary::Register(
        std::make_shared<engine::AudioClip>(name, kSampleRate, std::move(samples)));
}

// A diesel's firing note: harmonics of 40 Hz falling off with their number, over a low rumble.
// Whole cycles of every harmonic fit the second, so only the rumble needs blending at the seam.
std::vector<float> Engine()
{
    constexpr double kLoop = 1.0;
    constexpr double kBlend = 0.1;
    std::vector<float> out = Silence(kLoop + kBlend);
    Noise noise(7);
    LowPass rumble;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        float s = 0.0f;
        for (int k = 1; k <= 8; ++k)
            s += std::sin(kTwoPi * 40.0f * static_cast<float>(k) * t + static_cast<float>(k)) /
                 static_cast<float>(k);
        out[i] = s + 0.8f * rumble.Process(noise.Next(), 180.0f);
    }
    MakeLoopable(out, kBlend);
    Normalise(out, 0.8f);
    return out;
}

// Air hissing out of the brake chambers, with a faint wobbling squeal of the drums.
std::vector<float> Brake()
{
    constexpr double kBlend = 0.1;
    std::vector<float> out = Silence(1.0 + kBlend);
    Noise noise(11);
    LowPass low;
    LowPass high;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        const float n = noise.Next();
        const float hiss = high.Process(n - low.Process(n, 1800.0f), 7000.0f);
        const float squeal =
            0.12f * (0.7f + 0.3f * std::sin(kTwoPi * 3.0f * t)) * std::sin(kTwoPi * 2900.0f * t);
        out[i] = hiss + squeal;
    }
    MakeLoopable(out, kBlend);
    Normalise(out, 0.7f);
    return out;
}

std::vector<float> Splash()
{
    std::vector<float> out = Silence(1.4);
    AddNoiseBurst(out, 0.0, 1.2, 3500.0f, 250.0f, 1.0f, 3);
    AddNoiseBurst(out, 0.02, 0.3, 600.0f, 150.0f, 0.8f, 5);
    // Bubbles rising after the plunge.
    const std::array<double, 6> starts{0.25, 0.33, 0.46, 0.58, 0.71, 0.86};
    for (std::size_t b = 0; b < starts.size(); ++b)
    {
        const float base = 380.0f + 90.0f * static_cast<float>(b % 3);
        AddTone(out, starts[b], 0.09, base, base * 2.2f, 0.12f);
    }
    Normalise(out, 0.9f);
    return out;
}

std::vector<float> LevelComplete()
{
    // C major rising, the top note held: a bright "done".
    std::vector<float> out = Silence(1.9);
    const std::array<int, 4> notes{3, 7, 10, 15};
    for (std::size_t n = 0; n < notes.size(); ++n)
    {
        const bool last = n + 1 == notes.size();
        AddBell(out, 0.14 * static_cast<double>(n), last ? 1.4 : 0.5, Note(notes[n]), last ? 0.5f : 0.35f);
    }
    Normalise(out, 0.9f);
    return out;
}

std::vector<float> Fall()
{
    // A falling whistle, then the thump of the landing.
    std::vector<float> out = Silence(1.7);
    AddTone(out, 0.0, 0.95, 1400.0f, 250.0f, 0.25f, 0.05);
    AddTone(out, 0.9, 0.6, 95.0f, 38.0f, 0.9f);
    AddNoiseBurst(out, 0.9, 0.45, 900.0f, 120.0f, 0.7f, 13);
    Normalise(out, 0.9f);
    return out;
}

std::vector<float> Crash()
{
    // Bent steel: a noise burst with inharmonic metal partials ringing on.
    std::vector<float> out = Silence(1.3);
    AddNoiseBurst(out, 0.0, 0.9, 8000.0f, 400.0f, 1.0f, 17);
    for (float hz : {523.0f, 1187.0f, 1741.0f, 2390.0f})
        AddTone(out, 0.0, 1.1, hz, hz * 0.98f, 0.14f, 0.001);
    Normalise(out, 0.9f);
    return out;
}

std::vector<float> Click()
{
    std::vector<float> out = Silence(0.05);
    AddTone(out, 0.0, 0.035, 2200.0f, 1700.0f, 0.6f, 0.0005);
    AddNoiseBurst(out, 0.0, 0.012, 6000.0f, 3000.0f, 0.3f, 19);
    Normalise(out, 0.8f);
    return out;
}

// Music plays far below the effects (the mixer starts it at -30 dB), so it must be dense to be
// heard: a soft clipper rounds off the kicks and bell strikes, and the whole loop is raised to
// near the peak those transients used to take alone.
void SoftClip(std::vector<float>& buffer, float drive)
{
    Normalise(buffer, 1.0f);
    for (float& s : buffer)
        s = std::tanh(drive * s);
}

// Four bars at 100 beats a minute over A minor, F, C and G: bass on the beats, a soft chord per
// bar, a bell arpeggio in eighths, a kick on one and three and a light hat. Notes that ring past
// the end fold back onto the start, so the loop has no seam.
std::vector<float> Music()
{
    constexpr double kBeat = 0.6;
    constexpr int kBars = 4;
    constexpr double kLoop = kBeat * 4 * kBars;
    struct Chord
    {
        int bass;
        std::array<int, 3> tones;
    };
    const std::array<Chord, kBars> chords{{{-24, {-12, -9, -5}},    // A minor
                                           {-28, {-16, -12, -9}},   // F
                                           {-21, {-9, -5, -2}},     // C
                                           {-26, {-14, -10, -7}}}}; // G
    std::vector<float> out = Silence(kLoop + 2.0);
    for (int bar = 0; bar < kBars; ++bar)
    {
        const Chord& chord = chords[static_cast<std::size_t>(bar)];
        const double barStart = bar * 4 * kBeat;
        // A sustained pad, doubled an octave up: the part that carries over the truck's low rumble.
        for (int tone : chord.tones)
        {
            AddTone(out, barStart, 4 * kBeat, Note(tone), Note(tone), 0.14f, 0.08);
            AddTone(out, barStart, 4 * kBeat, Note(tone + 12), Note(tone + 12), 0.07f, 0.15);
        }
        for (int beat = 0; beat < 4; ++beat)
        {
            const double at = barStart + beat * kBeat;
            AddTone(out, at, 0.55, Note(chord.bass), Note(chord.bass), 0.32f, 0.01);
            if (beat % 2 == 0)
                AddTone(out, at, 0.22, 120.0f, 45.0f, 0.45f, 0.002);
        }
        for (int eighth = 0; eighth < 8; ++eighth)
        {
            const double at = barStart + eighth * kBeat / 2;
            const int tone = chord.tones[static_cast<std::size_t>(eighth % 3)] + 12;
            AddBell(out, at, 0.5, Note(tone), 0.09f);
            AddNoiseBurst(out, at + kBeat / 4, 0.04, 9000.0f, 7000.0f, 0.08f,
                          static_cast<std::uint32_t>(100 + bar * 8 + eighth));
        }
    }
    WrapAround(out, kLoop);
    SoftClip(out, 3.0f);
    Normalise(out, 0.9f);
    return out;
}
} // namespace

void GameSounds::Register()
{
    static const bool registered = []
    {
        Add(kEngine, Engine());
        Add(kBrake, Brake());
        Add(kSplash, Splash());
        Add(kLevelComplete, LevelComplete());
        Add(kFall, Fall());
        Add(kCrash, Crash());
        Add(kClick, Click());
        Add(kMusic, Music());
        return true;
    }();
    (void)registered;
}

} // namespace content
