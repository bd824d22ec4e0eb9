/*
 * Turns playback calls into lines of text and keeps just enough music state to answer queries, so
 * a run can be checked without sound. A call adds its entry before it touches the state, whether
 * or not it changes anything. The install functions at the end reach the backend through one slot
 * tied to Backends::audio.
 */
#include "engine/backend/headless/RecordingAudioBackend.h"

#include "engine/platform/BackendSlot.h"

#include <algorithm>
#include <cstdio>

namespace tw {

// Two decimals are printed and one trailing zero is dropped unless it follows the point: 0.5 goes
// from "0.50" to "0.5", 1.0 from "1.00" to "1.0", and "0.25" is kept.
std::string RecordingAudioBackend::formatVolume(float volume) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(volume));
    std::string s = buf;
    if (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
    return s;
}

void RecordingAudioBackend::playMusic(const std::string& file, bool loop) {
    entries_.push_back("music.play " + file + (loop ? " loop" : " once"));
    music_ = file;
    looping_ = loop;
    playing_ = true;
    paused_ = false;
}

void RecordingAudioBackend::stopMusic() {
    entries_.push_back("music.stop");
    playing_ = false;
    paused_ = false;
}

void RecordingAudioBackend::pauseMusic() {
    entries_.push_back("music.pause");
    // Without a playing track the call is recorded but sets no pause, so paused_ implies playing_.
    if (playing_) paused_ = true;
}

void RecordingAudioBackend::resumeMusic() {
    entries_.push_back("music.resume");
    paused_ = false;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    entries_.push_back("music.volume " + formatVolume(volume));
    musicVolume_ = volume;
}

int RecordingAudioBackend::playEffect(const std::string& file) {
    entries_.push_back("effect.play " + file);
    // Numbers run up from 1 and do not start again after clear().
    return nextEffect_++;
}

void RecordingAudioBackend::stopAllEffects() {
    entries_.push_back("effect.stopAll");
}
void RecordingAudioBackend::pauseAllEffects() {
    entries_.push_back("effect.pauseAll");
}
void RecordingAudioBackend::resumeAllEffects() {
    entries_.push_back("effect.resumeAll");
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    entries_.push_back("effect.volume " + formatVolume(volume));
    effectsVolume_ = volume;
}

void RecordingAudioBackend::preloadEffect(const std::string& file) {
    entries_.push_back("effect.preload " + file);
}

int RecordingAudioBackend::count(const std::string& entry) const {
    return static_cast<int>(std::count(entries_.begin(), entries_.end(), entry));
}

// Adds no entry, since it stands for an event and not a call; the track name and loop flag stay
// readable.
void RecordingAudioBackend::finishMusic() {
    playing_ = false;
    paused_ = false;
}

namespace {
BackendSlot<RecordingAudioBackend, AudioBackend*>& slot() {
    static BackendSlot<RecordingAudioBackend, AudioBackend*> s(&Backends::audio);
    return s;
}
} // namespace

RecordingAudioBackend* installRecordingAudioBackend() {
    return slot().install();
}

void uninstallRecordingAudioBackend() {
    slot().uninstall();
}

} // namespace tw
