#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioBackend.h"
#include "engine/platform/Backends.h"

#include <algorithm>

namespace tw {

namespace {

// Used when no host installed a backend: every call succeeds silently.
class SilentAudioBackend : public AudioBackend {
public:
    // Remembers the request, so isMusicPlaying answers as a looping track would: true until
    // stopMusic.
    void playMusic(const std::string&, bool) override { playing_ = true; }
    void stopMusic() override { playing_ = false; }
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    bool isMusicPlaying() const override { return playing_; }
    // There is no playing effect to name, so this gives the interface's value for an effect that
    // cannot play.
    int playEffect(const std::string&) override { return -1; }
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}

private:
    bool playing_ = false;
};

// NaN fails the comparison and so falls to the 0 branch. 1.7 becomes 1.0 and -0.2 becomes 0.0.
float clampVolume(float v) {
    return (v >= 0.0f) ? std::min(v, 1.0f) : 0.0f;
} // NaN -> 0

} // namespace

AudioEngine* AudioEngine::instance() {
    static AudioEngine engine;
    return &engine;
}

// Looked up anew for each call, so installing or removing a backend takes effect at the next one.
// The result is never null, which lets the callers use it unchecked.
AudioBackend* AudioEngine::backend() const {
    static SilentAudioBackend silent;
    AudioBackend* b = backends().audio;
    return b ? b : &silent;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    backend()->playMusic(file, loop);
}
void AudioEngine::stopBackgroundMusic() {
    backend()->stopMusic();
}
void AudioEngine::pauseBackgroundMusic() {
    backend()->pauseMusic();
}
void AudioEngine::resumeBackgroundMusic() {
    backend()->resumeMusic();
}
bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend()->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    backend()->setMusicVolume(musicVolume_);
}

int AudioEngine::playEffect(const std::string& file) {
    return backend()->playEffect(file);
}
void AudioEngine::stopAllEffects() {
    backend()->stopAllEffects();
}
void AudioEngine::pauseAllEffects() {
    backend()->pauseAllEffects();
}
void AudioEngine::resumeAllEffects() {
    backend()->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    backend()->setEffectsVolume(effectsVolume_);
}

void AudioEngine::preloadEffect(const std::string& file) {
    backend()->preloadEffect(file);
}

// Resets the stored values without calling the backend.
void AudioEngine::resetVolumes() {
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
}

} // namespace tw
