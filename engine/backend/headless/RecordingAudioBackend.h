#pragma once
// An audio backend that plays nothing and writes down every call in order, for headless runs
// and tests. Entries read like "music.play sound/back8.mp3 loop", "effect.play sound/click.wav",
// "music.volume 0.0". It simulates the music state: playing from play until stop (or
// finishMusic); pausing keeps it playing, as the mixer does.

#include "engine/audio/AudioBackend.h"

#include <string>
#include <vector>

namespace tw {

class RecordingAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override { return playing_; }

    int playEffect(const std::string& file) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& file) override;

    /// Every call so far, oldest first.
    const std::vector<std::string>& entries() const { return entries_; }
    /// Forgets the entries (the music state stays).
    void clear() { entries_.clear(); }
    /// How many entries are exactly `entry`.
    int count(const std::string& entry) const;
    /// The music track last started ("" before any), whether it loops and whether it is paused.
    const std::string& currentMusic() const { return music_; }
    bool isMusicLooping() const { return looping_; }
    bool isMusicPaused() const { return paused_; }
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }
    /// Simulates a non-looping track reaching its end.
    void finishMusic();

    /// The volume as entries write it: one decimal at least, at most two ("0.0", "0.25", "1.0").
    static std::string formatVolume(float volume);

private:
    std::vector<std::string> entries_;
    std::string music_;
    bool playing_ = false;
    bool looping_ = false;
    bool paused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    int nextEffect_ = 1;
};

/// Installs a recording backend as backends().audio (the headless host does, when none is there).
RecordingAudioBackend* installRecordingAudioBackend();
/// Uninstalls it (if it is still the installed one) and forgets what it recorded.
void uninstallRecordingAudioBackend();

} // namespace tw
