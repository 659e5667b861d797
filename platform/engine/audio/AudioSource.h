#pragma once

#include "platform/engine/Component.h"

#include <memory>
#include <string>

namespace engine
{

class AudioClip;
class AudioMixer;

/// Plays one clip on its object: a sound effect, a looping engine hum, music. The component keeps
/// the playback state (what plays, how loud, how far along), so game code and tests can ask
/// whether a sound is playing; while it plays a clip with samples, a voice of the engine's audio
/// system makes it heard. Playback counts real time at the source's pitch, like sound does, and
/// stands still while the application's audio or the source is paused. A non-looping clip stops
/// by itself at its end; deactivating or disabling the source stops it.
class AudioSource : public Component
{
public:
    /// Name of the clip; empty: nothing to play. Changing it stops the current playback. The
    /// samples are those registered under this name in the AudioClipLibrary; a name without
    /// samples plays silently, for its ClipLength.
    const std::string& Clip() const { return m_clip; }
    void SetClip(std::string clip);
    /// Plays these samples (under the clip's own name).
    void SetClip(std::shared_ptr<const AudioClip> clip);
    /// Length of the clip in seconds: the samples' length, else the length set here; 0 (unknown)
    /// plays until stopped. Negative values read 0.
    float ClipLength() const;
    void SetClipLength(float seconds);
    /// Loudness 0..1; values outside are clamped.
    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    /// Playback speed and pitch, 0.25..4 (1: as recorded); values outside are clamped.
    float Pitch() const { return m_pitch; }
    void SetPitch(float pitch);
    /// Starts again from the beginning at the end of the clip.
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    /// Silences the source without stopping it: it goes on playing, inaudibly.
    bool Mute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }
    /// Starts playing when the source is first active.
    bool PlayAtStart() const { return m_playAtStart; }
    void SetPlayAtStart(bool play) { m_playAtStart = play; }
    /// Destroys the source's object once a non-looping clip has played to its end (one-shot
    /// sounds on objects of their own).
    bool DestroyObjectWhenDone() const { return m_destroyWhenDone; }
    void SetDestroyObjectWhenDone(bool destroy) { m_destroyWhenDone = destroy; }

    /// Heard from the object's position (louder near the listener, from its side); otherwise heard
    /// the same wherever the listener is (music, interface sounds).
    bool Spatial() const { return m_spatial; }
    void SetSpatial(bool spatial) { m_spatial = spatial; }
    /// Spatial only: metres within which the sound is at full volume, and beyond which it gets no
    /// quieter. The minimum is at least 0.01, the maximum at least the minimum.
    float MinDistance() const { return m_minDistance; }
    float MaxDistance() const { return m_maxDistance; }
    void SetDistances(float minDistance, float maxDistance);

    /// The mixer group the source plays into, whose volume scales it; none: full gain.
    void SetOutput(std::shared_ptr<const AudioMixer> mixer, std::string group);
    const std::string& OutputGroup() const { return m_group; }

    /// Plays the clip from its beginning (again, when it is playing already). Does nothing without
    /// a clip; a source that is not active and enabled refuses with a warning.
    void Play();
    /// Stops playing and rewinds.
    void Stop();
    /// Holds playback where it is; UnPause goes on from there.
    void Pause() { m_paused = true; }
    void UnPause() { m_paused = false; }
    bool IsPaused() const { return m_paused; }
    /// True from Play until Stop, the end of a non-looping clip, or deactivation.
    bool IsPlaying() const { return m_playing; }
    /// Seconds into the clip.
    double PlaybackSeconds() const { return m_position; }
    /// The gain the source mixes at before the master volume: volume x its group's gain, 0 when
    /// muted.
    float MixGain() const;
    /// The loudness heard now, 0..1: the mix gain times the master volume, 0 when stopped or
    /// paused.
    float AudibleVolume() const;

protected:
    void OnFirstActive() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    void ResolveClip();
    void StopVoice();

    std::string m_clip;
    std::shared_ptr<const AudioClip> m_samples;
    std::shared_ptr<const AudioMixer> m_mixer;
    std::string m_group;
    float m_clipLength = 0.0f;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    float m_minDistance = 1.0f;
    float m_maxDistance = 500.0f;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playAtStart = false;
    bool m_destroyWhenDone = false;
    bool m_spatial = false;
    bool m_paused = false;
    bool m_playing = false;
    double m_position = 0.0;
};

} // namespace engine
