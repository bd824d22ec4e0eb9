#pragma once
// The one door to the audio engine: background music (one looping track) and effects. The sound
// switch acts on the volumes, not on the calls, so code plays sounds the same way either way.

#include <string>

class GameSound {
public:
    /// Stops the music that plays, then plays `file` looping.
    static void playBgSound(const std::string& file);
    /// Plays `file` once.
    static void playEffect(const std::string& file);
    static void stopEffect();
    static void pauseEffect();
    static void resumeEffect();
    static void stopBgSound();
    static void pauseBgSound();
    static void resumeStopBgSound();
    /// stopEffect, then stopBgSound.
    static void stop();
    /// pauseEffect, then pauseBgSound.
    static void pause();
    /// resumeEffect, then resumeStopBgSound.
    static void resume();
    /// 0.0 to 1.0.
    static void setEffectVolume(float v);
    static void setBgSoundVolume(float v);
    /// Sets the effects' volume from the switch "EFFECT" and the music's from "BGM" (1.0 or 0.0).
    static void applySoundSwitch();
    /// The effects switch "EFFECT" (default true).
    static bool isSoundOn();
    /// The music switch "BGM" (default: as the effects switch).
    static bool isMusicOn();
    /// The sound buttons' action: both switches off when either was on, else both on; applied
    /// and flushed to the settings store (a failed flush is logged; the switches hold for this run).
    /// Returns the new value.
    static bool switchSound();
    /// The settings panel's action: each switch on its own, applied and flushed.
    static void setSwitches(bool music, bool effects);
    /// Picture of a sound button for the switch value `on`: "sound_0.png" on, "sound_1.png" off.
    static const char* soundImage(bool on) { return on ? "sound_0.png" : "sound_1.png"; }
};
