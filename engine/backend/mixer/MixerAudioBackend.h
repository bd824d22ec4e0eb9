#pragma once
// The audio backend on SDL2_mixer: one music track streamed from the file loader's bytes and
// effects decoded once and cached by name.
//
// Without a usable sound device it falls back to SDL's "dummy" driver, so the game runs
// silent; if even that fails every call does nothing. A missing or corrupt file gives one log
// line and no sound. Main thread only; the backend owns the mixer between its construction
// and destruction (one instance at a time).

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace tw {

class MixerAudioBackend : public AudioBackend {
public:
    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    /// True when the mixer opened (on a real device or on the dummy driver).
    bool isOpen() const { return open_; }
    /// The SDL audio driver in use ("dummy" after the fallback), or "" when closed.
    std::string driverName() const;
    /// The volumes the mixer applies now, 0 to 128 (MIX_MAX_VOLUME); -1 when closed.
    int mixerMusicVolume() const;
    int mixerEffectsVolume() const;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override;

    int playEffect(const std::string& file) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    bool openMixer();
    void freeMusic();
    Mix_Chunk* chunkFor(const std::string& file);

    bool open_ = false;
    bool ownsAudioSubsystem_ = false;
    _Mix_Music* music_ = nullptr;
    std::vector<uint8_t> musicBytes_;          // the mixer streams from these while the track plays
    std::map<std::string, Mix_Chunk*> chunks_; // null: the file could not be loaded (logged once)
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

/// Opens the mixer (logging whether sound is on) and installs it as backends().audio (window hosts).
MixerAudioBackend* installMixerAudioBackend();
/// Uninstalls it (if it is still the installed one) and closes the mixer.
void uninstallMixerAudioBackend();

} // namespace tw
