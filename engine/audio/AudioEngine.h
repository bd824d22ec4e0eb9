#pragma once
// The process's audio engine: background music and effects over the installed audio backend
// (`tw::backends().audio`), or a silent backend when none is installed. Volumes are clamped
// to 0.0 .. 1.0 and kept here, so they can be read back. Main thread only.

#include <string>

namespace tw {

class AudioBackend;

class AudioEngine {
public:
    static AudioEngine* instance();

    /// Starts `file` as background music (the current track, if any, is replaced).
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    /// Plays `file` once; an id of the playing effect, or -1.
    int playEffect(const std::string& file);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    void preloadEffect(const std::string& file);

    /// Volumes back to 1.0 (tests start from a known state).
    void resetVolumes();

private:
    AudioEngine() = default;
    AudioBackend* backend() const;

    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

} // namespace tw
