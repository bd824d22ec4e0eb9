#include "common/GameSound.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"

using tw::AudioEngine;

namespace {
constexpr const char* kSoundSwitchKey = "EFFECT";
} // namespace

void GameSound::playBgSound(const std::string& file) {
    AudioEngine* a = AudioEngine::instance();
    if (a->isBackgroundMusicPlaying()) a->stopBackgroundMusic();
    a->playBackgroundMusic(file, true);
}

void GameSound::playEffect(const std::string& file) {
    AudioEngine::instance()->playEffect(file);
}
void GameSound::stopEffect() {
    AudioEngine::instance()->stopAllEffects();
}
void GameSound::pauseEffect() {
    AudioEngine::instance()->pauseAllEffects();
}
void GameSound::resumeEffect() {
    AudioEngine::instance()->resumeAllEffects();
}
void GameSound::stopBgSound() {
    AudioEngine::instance()->stopBackgroundMusic();
}
void GameSound::pauseBgSound() {
    AudioEngine::instance()->pauseBackgroundMusic();
}
void GameSound::resumeStopBgSound() {
    AudioEngine::instance()->resumeBackgroundMusic();
}

void GameSound::stop() {
    stopEffect();
    stopBgSound();
}

void GameSound::pause() {
    pauseEffect();
    pauseBgSound();
}

void GameSound::resume() {
    resumeEffect();
    resumeStopBgSound();
}

void GameSound::setEffectVolume(float v) {
    AudioEngine::instance()->setEffectsVolume(v);
}
void GameSound::setBgSoundVolume(float v) {
    AudioEngine::instance()->setBackgroundMusicVolume(v);
}

void GameSound::applySoundSwitch() {
    float volume = isSoundOn() ? 1.0f : 0.0f;
    setEffectVolume(volume);
    setBgSoundVolume(volume);
}

bool GameSound::isSoundOn() {
    return tw::SettingsStore::instance().getBoolForKey(kSoundSwitchKey, true);
}

bool GameSound::switchSound() {
    tw::SettingsStore& settings = tw::SettingsStore::instance();
    const bool on = !isSoundOn();
    settings.setBoolForKey(kSoundSwitchKey, on);
    applySoundSwitch();
    if (!settings.flush()) tw::logLine("---*** the sound setting could not be saved ***---");
    return on;
}
