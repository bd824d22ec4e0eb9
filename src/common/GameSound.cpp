#include "common/GameSound.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"

using tw::AudioEngine;

namespace {
constexpr const char* kSoundSwitchKey = "EFFECT";
constexpr const char* kMusicSwitchKey = "BGM";

void saveSettings() {
    if (!tw::SettingsStore::instance().flush())
        tw::logLine("---*** the sound setting could not be saved ***---");
}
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
    setEffectVolume(isSoundOn() ? 1.0f : 0.0f);
    setBgSoundVolume(isMusicOn() ? 1.0f : 0.0f);
}

bool GameSound::isSoundOn() {
    return tw::SettingsStore::instance().getBoolForKey(kSoundSwitchKey, true);
}

bool GameSound::isMusicOn() {
    return tw::SettingsStore::instance().getBoolForKey(kMusicSwitchKey, isSoundOn());
}

bool GameSound::switchSound() {
    // The one sound button silences or wakes both; the settings panel sets them apart.
    const bool on = !(isSoundOn() || isMusicOn());
    tw::SettingsStore& settings = tw::SettingsStore::instance();
    settings.setBoolForKey(kSoundSwitchKey, on);
    settings.setBoolForKey(kMusicSwitchKey, on);
    applySoundSwitch();
    saveSettings();
    return on;
}

void GameSound::setSwitches(bool music, bool effects) {
    tw::SettingsStore& settings = tw::SettingsStore::instance();
    settings.setBoolForKey(kMusicSwitchKey, music);
    settings.setBoolForKey(kSoundSwitchKey, effects);
    applySoundSwitch();
    saveSettings();
}
