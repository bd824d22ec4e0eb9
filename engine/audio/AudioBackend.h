#pragma once
// What the audio engine needs from a sound library: one music track and fire-and-forget effects.
// Implementations: MixerAudioBackend (SDL_mixer), RecordingAudioBackend (headless runs, tests),
// and a silent one inside AudioEngine when no backend is installed. Main thread only.

#include <string>

namespace tw {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Starts `file` as the music track (replacing any current one), looping or once.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    /// 0.0 (silent) to 1.0 (full).
    virtual void setMusicVolume(float volume) = 0;
    /// True from playMusic until the track is stopped or ends; a paused track still counts.
    virtual bool isMusicPlaying() const = 0;

    /// Plays `file` once; returns an id for the playing effect, or -1 when it cannot play.
    virtual int playEffect(const std::string& file) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    /// 0.0 (silent) to 1.0 (full).
    virtual void setEffectsVolume(float volume) = 0;
    /// Loading ahead is not needed by any backend; does nothing unless one overrides it.
    virtual void preloadEffect(const std::string& /*file*/) {}
};

} // namespace tw
