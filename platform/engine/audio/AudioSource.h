#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace engine
{

/// Plays one clip on its object: a sound effect, or looping music. There is no sound output
/// behind it; it keeps the state an output would read (what plays, how loud, how far along), so
/// game code and tests can ask whether a sound is playing. Playback counts real time, like sound
/// does, and stands still while the application's audio is paused. A non-looping clip of known
/// length stops by itself at its end; deactivating or disabling the source stops it.
class AudioSource : public Component
{
public:
    /// Name of the clip; empty: nothing to play. Changing it stops the current playback.
    const std::string& Clip() const { return m_clip; }
    void SetClip(std::string clip);
    /// Length of the clip in seconds; 0 (unknown) plays until stopped. Negative values read 0.
    float ClipLength() const { return m_clipLength; }
    void SetClipLength(float seconds);
    /// Loudness 0..1; values outside are clamped.
    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    /// Starts again from the beginning at the end of the clip.
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    /// Silences the source without stopping it: it goes on playing, inaudibly.
    bool Mute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }
    /// Starts playing when the source is first active.
    bool PlayAtStart() const { return m_playAtStart; }
    void SetPlayAtStart(bool play) { m_playAtStart = play; }

    /// Plays the clip from its beginning (again, when it is playing already). Does nothing without
    /// a clip; a source that is not active and enabled refuses with a warning.
    void Play();
    /// Stops playing and rewinds.
    void Stop();
    /// True from Play until Stop, the end of a non-looping clip, or deactivation.
    bool IsPlaying() const { return m_playing; }
    /// Seconds into the clip.
    double PlaybackSeconds() const { return m_position; }
    /// The loudness heard now, 0..1: the volume times the master volume, 0 when muted, stopped or
    /// paused.
    float AudibleVolume() const;

protected:
    void OnFirstActive() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    std::string m_clip;
    float m_clipLength = 0.0f;
    float m_volume = 1.0f;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playAtStart = false;
    bool m_playing = false;
    double m_position = 0.0;
};

} // namespace engine
