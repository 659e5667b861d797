// Eight looping voices, four of them spatial around a listener, mixed frame by frame through the
// engine's audio system (sources, mixer group gains, listener, loopback mixing of each frame's
// 800 stereo samples), against the sound library's loopback device driven directly with the same
// eight sources, set once, rendering the same samples. `ratio` is engine / raw frames per second.

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

// Both sides mix at this rate. It divides evenly by 60, giving 800 samples per channel a frame,
// and 60 frames an iteration make one second of sound on each side.
constexpr int kRate = 48000;
constexpr int kVoices = 8;
constexpr int kFramesPerIteration = 60;
constexpr int kSamplesPerFrame = kRate / 60;

// Gives one second of a sine wave. A whole number of hertz ends on a full cycle (110 Hz fits 110
// cycles into 48000 samples), so the loop joins without a click. At amplitude 0.1, eight voices
// add up to at most 0.8 before gains.
std::vector<float> Tone(float hz)
{
    std::vector<float> samples(kRate);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.1f * std::sin(6.2831853f * hz * static_cast<float>(i) / kRate);
    return samples;
}

// Spreads voices over three columns at x = -4, 0 and 4, each 2 units further along z than the
// last: voice 5 lands at (4, 0, 10).
engine::Vector3 Place(int voice)
{
    return {static_cast<float>(voice % 3) * 4.0f - 4.0f, 0.0f, static_cast<float>(voice) * 2.0f};
}

// The voices as the game makes them: sources on objects, in a mixer group, heard by a listener.
struct Engine
{
    Engine() : engine(Options())
    {
        // Taken as decibels, -6 is a factor of about 0.501, which the 0.5 source gain in Raw
        // mirrors. Change the two together, or the sides no longer mix the same levels.
        mixer->AddGroup("Effects", "EffectsVolume", -6.0f);
        engine.CreateObject("Camera")->AddComponent<engine::AudioListener>();
        for (int v = 0; v < kVoices; ++v)
        {
            engine::SceneObject* object = engine.CreateObject("Voice");
            object->Node().SetPosition(Place(v));
            auto* source = object->AddComponent<engine::AudioSource>();
            source->SetClip(std::make_shared<engine::AudioClip>("tone", kRate, Tone(110.0f * (v + 1))));
            source->SetLoop(true);
            // Even voices (0, 2, 4, 6) are spatial. Raw uses the same test, so both sides place
            // the same four.
            source->SetSpatial(v % 2 == 0);
            source->SetOutput(mixer, "Effects");
            source->Play();
        }
        // The first step runs here, outside the timed frames.
        engine.Step();
    }
    static engine::EngineOptions Options()
    {
        engine::EngineOptions options;
        options.settingsFile = "/tmp/ridgehaul-bench-audio-settings.json";
        return options;
    }
    void Frame() { engine.Step(); }

    // Declared before the engine, so it exists when the constructor body hands it to the sources
    // and is released after the engine is gone.
    std::shared_ptr<engine::AudioMixer> mixer = std::make_shared<engine::AudioMixer>("Bench");
    engine::Engine engine;
};

// The same voices on the library alone: one loopback device, sources set once, one render a frame.
class Raw
{
public:
    Raw()
    {
        // Loopback rendering is an extension, so its functions are looked up by name; the null
        // device is needed because none is open yet.
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        m_render =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        m_device = open(nullptr);
        // Key and value pairs ended by a zero. The format must match m_mix, interleaved stereo
        // floats; HRTF and the limiter are switched off, so neither stage adds to the raw cost.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     kRate,
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     ALC_OUTPUT_LIMITER_SOFT,
                                     ALC_FALSE,
                                     0};
        m_context = alcCreateContext(m_device, attributes);
        alcMakeContextCurrent(m_context);
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alGenBuffers(kVoices, m_buffers);
        alGenSources(kVoices, m_sources);
        for (int v = 0; v < kVoices; ++v)
        {
            // alBufferData copies the samples, so the vector may go at the end of each pass.
            const std::vector<float> tone = Tone(110.0f * (v + 1));
            alBufferData(m_buffers[v], AL_FORMAT_MONO_FLOAT32, tone.data(),
                         static_cast<ALsizei>(tone.size() * sizeof(float)), kRate);
            alSourcei(m_sources[v], AL_BUFFER, static_cast<ALint>(m_buffers[v]));
            alSourcei(m_sources[v], AL_LOOPING, AL_TRUE);
            alSourcef(m_sources[v], AL_GAIN, 0.5f);
            // A voice that is not spatial sits at the origin relative to the listener, so neither
            // distance nor direction changes it.
            const bool spatial = v % 2 == 0;
            alSourcei(m_sources[v], AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
            const engine::Vector3 p = spatial ? Place(v) : engine::Vector3{};
            // OpenAL's default listener faces negative z, so flipping the sign puts voice 2,
            // placed at (4, 0, 4), in front of it at (4, 0, -4).
            alSource3f(m_sources[v], AL_POSITION, p.x, p.y, -p.z);
        }
        alSourcePlayv(kVoices, m_sources);
        m_mix.resize(kSamplesPerFrame * 2);
    }
    ~Raw()
    {
        // The al calls act on the current context, so it is selected first. Sources go before
        // buffers, because a buffer still attached to a source cannot be deleted; the context is
        // released before it is destroyed, and the device closes last.
        alcMakeContextCurrent(m_context);
        alSourceStopv(kVoices, m_sources);
        alDeleteSources(kVoices, m_sources);
        alDeleteBuffers(kVoices, m_buffers);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        alcCloseDevice(m_device);
    }
    void Frame()
    {
        // The current context is process-wide state, so each frame selects its own and does not
        // rely on what ran in between.
        alcMakeContextCurrent(m_context);
        // The count is per channel: 800 fills the 1600 floats of m_mix.
        m_render(m_device, m_mix.data(), kSamplesPerFrame);
        benchmark::DoNotOptimize(m_mix.data());
    }

private:
    LPALCRENDERSAMPLESSOFT m_render = nullptr;
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    ALuint m_buffers[kVoices] = {};
    ALuint m_sources[kVoices] = {};
    std::vector<float> m_mix;
};

// Works on any type with a Frame method, so both sides run through the same loop and clock.
template <class Mix> double TimeFrames(Mix& mix)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFramesPerIteration; ++i)
        mix.Frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_EightVoicesMixedEachFrame(benchmark::State& state)
{
    Engine game;
    Raw raw;
    double gameSeconds = 0.0;
    double rawSeconds = 0.0;
    // The two alternate within each iteration so both see the same machine load.
    for (auto _ : state)
    {
        gameSeconds += TimeFrames(game);
        rawSeconds += TimeFrames(raw);
    }
    // Each side runs this many frames: 100 iterations give 6000. The ratio comes down to
    // rawSeconds / gameSeconds, so 1.5 s raw against 2 s in the engine gives 0.75, and a value
    // below 1 means the engine is slower.
    const double frames = static_cast<double>(state.iterations()) * kFramesPerIteration;
    state.counters["engine_frames_per_s"] = frames / gameSeconds;
    state.counters["raw_frames_per_s"] = frames / rawSeconds;
    state.counters["ratio"] = (frames / gameSeconds) / (frames / rawSeconds);
}
// The time the library reports per iteration covers both sides together; only the counters tell
// them apart.
BENCHMARK(BM_EightVoicesMixedEachFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
