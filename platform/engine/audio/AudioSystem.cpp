/*
 * Mirrors the playing sources onto OpenAL voices and mixes them once a frame. Sources start and
 * stop their voices directly; Mix then drops voices whose source is gone or no longer playing,
 * sends the changed parameters of the rest and, on a loopback device, renders the samples due for
 * the recorders. Mix does nothing until some other call has opened the device. UpdateListener,
 * UpdateVoice and BufferFor call the library without making the device's context current, so their
 * callers do that first.
 */
#include "platform/engine/audio/AudioSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioRecorder.h"
#include "platform/engine/audio/AudioReverb.h"
#include "platform/engine/audio/AudioSource.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// The scene is left-handed (x right, y up, z forward); the sound library's space is right-handed.
// Mirroring z keeps a sound on the listener's right heard on the right.
void ToLibrarySpace(Vector3 v, ALfloat out[3])
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// A frame of real time longer than this mixes only this much: a stalled loop does not flood the
// recorders with sound it never played.
constexpr double kMaxMixSeconds = 0.25;
} // namespace

AudioSystem::AudioSystem(Engine& engine) : m_engine(engine)
{
    // The hook captures this object, so the destructor has to take it out again.
    engine.SetAudioMixing([this] { Mix(); });
}

AudioSystem::~AudioSystem()
{
    // The engine's services go after its scenes: no source is left to stop its voice.
    m_engine.SetAudioMixing({});
    for (AudioRecorder* recorder : m_recorders)
        recorder->Detach();
    CloseDevice();
}

AudioSystem& AudioSystem::Of(Engine& engine)
{
    return engine.Services().Get<AudioSystem>();
}

AudioSystem* AudioSystem::Find(const Engine& engine)
{
    return engine.Services().Find<AudioSystem>();
}

AudioDevice* AudioSystem::Device()
{
    if (m_deviceTried)
        return m_device.get();
    // Set before the attempt, so a failure is remembered too: later calls return null at once
    // instead of trying again for every sound.
    m_deviceTried = true;
    if (!m_engine.App().Headless())
    {
        m_device = AudioDevice::OpenOutput();
        if (!m_device)
            Log::Info("Sound is mixed but not heard: there is no sound output");
    }
    // Reached when headless as well as when the system output failed to open.
    if (!m_device)
        m_device = AudioDevice::OpenLoopback();
    if (m_device)
        // Mixing starts now: the samples of the frames before are not owed.
        m_renderedFrames = std::llround(m_engine.Time().realTime * m_device->SampleRate());
    return m_device.get();
}

bool AudioSystem::HasVoice(const AudioSource& source) const
{
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [&](const Voice& v) { return v.source.Get() == &source; });
}

// Uploads a clip once and shares its buffer among voices. The map is keyed by address, which works
// because Upload keeps the clip alive: no other clip can get that address while the entry exists.
// A failed upload returns 0 and is not stored, so the next start tries again.
std::uint32_t AudioSystem::BufferFor(const std::shared_ptr<const AudioClip>& clip)
{
    auto it = m_uploads.find(clip.get());
    if (it != m_uploads.end())
        return it->second.buffer;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, clip->Samples().data(),
                 static_cast<ALsizei>(clip->Samples().size() * sizeof(float)), clip->SampleRate());
    if (alGetError() != AL_NO_ERROR)
    {
        Log::Error("The sound clip " + clip->Name() + " could not be loaded");
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    m_uploads.emplace(clip.get(), Upload{clip, buffer});
    return buffer;
}

bool AudioSystem::StartVoice(AudioSource& source, const std::shared_ptr<const AudioClip>& clip)
{
    AudioDevice* device = Device();
    if (!device || !clip || clip->Samples().empty())
        return false;
    device->MakeCurrent();
    // A source has at most one voice. Dropping the old one first also frees its place on the
    // device for the new one.
    StopVoice(source);
    const ALuint buffer = BufferFor(clip);
    if (buffer == 0)
        return false;
    ALuint id = 0;
    // Clears any earlier error, so that the check below speaks for alGenSources alone.
    alGetError();
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR)
    {
        Log::Warning("No voice is free to play " + clip->Name());
        return false;
    }
    alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
    Voice voice{Ref<AudioSource>(&source), id, false, {}};
    // Sent before the first play, so the voice does not begin with the library's default gain or
    // position. If playback is held, this sets pausedByApp, the play below is skipped, and the
    // update that ends the hold starts the voice.
    UpdateVoice(voice, m_engine.App().Audio().paused);
    if (!voice.pausedByApp)
        alSourcePlay(id);
    m_voices.push_back(voice);
    return true;
}

void AudioSystem::StopVoice(const AudioSource& source)
{
    auto it = std::find_if(m_voices.begin(), m_voices.end(),
                           [&](const Voice& v) { return v.source.Get() == &source; });
    if (it == m_voices.end())
        return;
    // A voice exists only once a device has opened, so m_device is not null here.
    m_device->MakeCurrent();
    alSourceStop(it->id);
    alDeleteSources(1, &it->id);
    m_voices.erase(it);
}

bool AudioSystem::SetReverb(std::string_view preset)
{
    // Cleared first, so the failing returns below leave no preset in use and UpdateVoice
    // disconnects the voices at the next Mix.
    m_reverbPreset.clear();
    AudioDevice* device = Device();
    if (preset.empty())
    {
        if (m_reverb)
            m_reverb->Set(nullptr);
        return true;
    }
    const AudioReverb::Preset* properties = AudioReverb::FindPreset(preset);
    if (!properties)
    {
        Log::Warning("There is no reverb preset \"" + std::string(preset) + "\"");
        if (m_reverb)
            m_reverb->Set(nullptr);
        return false;
    }
    if (device && !m_reverb)
    {
        device->MakeCurrent();
        m_reverb = AudioReverb::Create();
    }
    if (!m_reverb)
    {
        Log::Warning("The sound device has no reverb effects");
        return false;
    }
    device->MakeCurrent();
    m_reverb->Set(properties);
    // A name set here is what lets UpdateVoice route spatial voices into the slot.
    m_reverbPreset = std::string(preset);
    return true;
}

void AudioSystem::AddRecorder(AudioRecorder& recorder)
{
    Device(); // recording starts now, not when the first sound plays
    m_recorders.push_back(&recorder);
}

void AudioSystem::RemoveRecorder(AudioRecorder& recorder)
{
    std::erase(m_recorders, &recorder);
}

void AudioSystem::UpdateListener()
{
    const AudioSettings& settings = m_engine.App().Audio();
    const float gain =
        std::isfinite(settings.masterVolume) ? std::clamp(settings.masterVolume, 0.0f, 1.0f) : 0.0f;
    // The master volume is applied once, at the listener; MixGain leaves it out, so it is not
    // counted twice.
    if (gain != m_listenerSent.gain)
        alListenerf(AL_GAIN, m_listenerSent.gain = gain);
    Vector3 position;
    Vector3 forward = Vector3::Forward();
    Vector3 up{0.0f, 1.0f, 0.0f};
    if (const AudioListener* listener = m_engine.Live<AudioListener>().First())
    {
        const SceneNode& node = listener->Object().Node();
        position = node.Position();
        forward = node.Rotation() * Vector3::Forward();
        up = node.Rotation() * Vector3{0.0f, 1.0f, 0.0f};
    }
    ListenerParameters& sent = m_listenerSent;
    // The first call gets past this test because the sent position starts as NaN, which equals
    // nothing.
    if (position == sent.position && forward == sent.forward && up == sent.up)
        return;
    sent.position = position;
    sent.forward = forward;
    sent.up = up;
    // AL_ORIENTATION takes six floats, the forward vector followed by the up vector.
    ALfloat at[6];
    ToLibrarySpace(forward, at);
    ToLibrarySpace(up, at + 3);
    ALfloat p[3];
    ToLibrarySpace(position, p);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, at);
}

void AudioSystem::UpdateVoice(Voice& voice, bool appPaused)
{
    // The source must be alive: Mix checks this before calling, and StartVoice passes one it holds
    // by reference.
    const AudioSource& source = *voice.source.Get();
    VoiceParameters& sent = voice.sent;
    const ALuint id = voice.id;
    const auto sendFloat = [id](float& was, float now, ALenum what)
    {
        if (was != now)
            alSourcef(id, what, was = now);
    };
    const auto sendFlag = [id](int& was, bool now, ALenum what)
    {
        if (was != static_cast<int>(now))
            alSourcei(id, what, (was = now) ? AL_TRUE : AL_FALSE);
    };
    sendFloat(sent.gain, source.MixGain(), AL_GAIN);
    sendFloat(sent.pitch, source.Pitch(), AL_PITCH);
    sendFlag(sent.loop, source.Loop(), AL_LOOPING);
    // A voice that is not spatial stays at the listener's own position: heard the same wherever
    // the camera is.
    sendFlag(sent.spatial, !source.Spatial(), AL_SOURCE_RELATIVE);
    // Distances are skipped for other voices. If a source turns spatial later, its values still
    // differ from the sent ones and go out then.
    if (source.Spatial())
    {
        sendFloat(sent.minDistance, source.MinDistance(), AL_REFERENCE_DISTANCE);
        sendFloat(sent.maxDistance, source.MaxDistance(), AL_MAX_DISTANCE);
    }
    const Vector3 position = source.Spatial() ? source.Object().Node().Position() : Vector3{};
    if (!(position == sent.position))
    {
        ALfloat p[3];
        ToLibrarySpace(sent.position = position, p);
        alSourcefv(id, AL_POSITION, p);
    }
    const bool wet = m_reverb && source.Spatial() && !m_reverbPreset.empty();
    // Without a reverb, sent.wet is left alone, so a voice started before the reverb existed is
    // still routed once there is one.
    if (m_reverb && sent.wet != static_cast<int>(wet))
    {
        sent.wet = wet;
        m_reverb->Route(id, wet);
    }

    // Both kinds of pause feed one flag, so ending one while the other lasts does not restart the
    // voice.
    const bool hold = appPaused || source.IsPaused();
    if (hold != voice.pausedByApp)
    {
        voice.pausedByApp = hold;
        if (hold)
            alSourcePause(voice.id);
        else
            alSourcePlay(voice.id);
    }
}

void AudioSystem::Mix()
{
    if (!m_device)
        return;
    m_device->MakeCurrent();
    UpdateListener();
    const bool appPaused = m_engine.App().Audio().paused;
    // The index moves on only past a voice that stays, since erasing shifts the next one into the
    // same place.
    for (std::size_t i = 0; i < m_voices.size();)
    {
        Voice& voice = m_voices[i];
        const AudioSource* source = voice.source.Get();
        // The source's own clock decides when a voice ends; the library's playing state is not
        // asked.
        if (!source || !source->IsPlaying())
        {
            alSourceStop(voice.id);
            alDeleteSources(1, &voice.id);
            m_voices.erase(m_voices.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        UpdateVoice(voice, appPaused);
        ++i;
    }
    if (m_device->IsLoopback())
        RenderFrame();
}

void AudioSystem::RenderFrame()
{
    const int rate = m_device->SampleRate();
    // Counted from the total time, so rounding errors do not add up: at 44100 Hz, frames of 8 ms
    // are 352.8 samples each and render 353, 353, 352, 353.
    const std::int64_t due = std::llround(m_engine.Time().realTime * rate);
    const std::int64_t cap = static_cast<std::int64_t>(kMaxMixSeconds * rate);
    // At 48000 Hz the cap is 12000. With 60000 due and 40000 rendered, the count jumps to 48000
    // and 12000 frames are mixed; the 8000 before them are dropped for good.
    if (due - m_renderedFrames > cap)
        m_renderedFrames = due - cap;
    const int frames = static_cast<int>(std::max<std::int64_t>(due - m_renderedFrames, 0));
    m_renderedFrames = due;
    if (frames == 0)
        return;
    m_mixBuffer.resize(static_cast<std::size_t>(frames) * AudioDevice::kLoopbackChannels);
    m_device->Render(m_mixBuffer.data(), frames);
    for (AudioRecorder* recorder : m_recorders)
        recorder->Append(m_mixBuffer.data(), frames);
}

void AudioSystem::CloseDevice()
{
    if (!m_device)
        return;
    m_device->MakeCurrent();
    // Voices go before buffers because OpenAL refuses to delete a buffer still attached to a
    // source. The reverb and the buffers also need the context, so the device goes last.
    for (Voice& voice : m_voices)
    {
        alSourceStop(voice.id);
        alDeleteSources(1, &voice.id);
    }
    m_voices.clear();
    m_reverb.reset();
    for (auto& [clip, upload] : m_uploads)
        alDeleteBuffers(1, &upload.buffer);
    m_uploads.clear();
    m_device.reset();
}

} // namespace engine
