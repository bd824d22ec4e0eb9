/*
 * Plays sound through SDL_mixer; open_, set once in the constructor, decides whether calls reach
 * the mixer at all. Music and effects treat memory differently: a track is streamed, so its bytes
 * must outlive it, while an effect is decoded whole and its chunk kept until destruction. Volumes
 * are stored as given and converted to the mixer's scale at the point of use. The destructor gives
 * back the audio subsystem only if this backend started it.
 */
#include "engine/backend/mixer/MixerAudioBackend.h"

#include "engine/backend/QuietStderr.h"
#include "engine/base/Log.h"
#include "engine/platform/BackendSlot.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace tw {

namespace {

// Maps 0..1 to 0..128, rounding to nearest: 0.5 gives 64. The lower clamp matters because a
// negative value would make the mixer report its volume instead of setting it.
int mixVolume(float v) {
    if (!(v >= 0.0f)) v = 0.0f; // also NaN
    v = std::min(v, 1.0f);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

bool openDevice() {
    // Stereo at 44100 Hz; a buffer of 2048 frames holds about 46 ms, which adds to the delay
    // before an effect is heard.
    return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) == 0;
}

// Makes SDL pick the silent driver for the next audio start, even over a driver named in the
// environment; the choice is undone once the driver is up, so a later backend tries the device again.
void chooseDummyDriver() {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}
void forgetDummyDriver() {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

} // namespace

MixerAudioBackend::MixerAudioBackend() {
    open_ = openMixer();
    if (!open_) return;
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    int got = Mix_Init(wanted);
    if ((got & wanted) != wanted) logLine("---*** audio: some decoders missing (%s) ***---", Mix_GetError());
    // Channels are allocated before the volume call, as -1 reaches only the channels that exist by
    // then.
    Mix_AllocateChannels(16);
    Mix_VolumeMusic(mixVolume(musicVolume_));
    Mix_Volume(-1, mixVolume(effectsVolume_));
}

// Falls back to the silent driver at two points: when the subsystem does not start, and when it
// runs but the device does not open.
bool MixerAudioBackend::openMixer() {
    // Sound libraries (ALSA above all) print their probing straight to stderr; the run says in one
    // line of its own whether sound is on.
    std::string problem;
    bool up = false;
    {
        QuietStderr quiet;
        // A subsystem that is already running was started elsewhere, so it is not marked as owned
        // and is left running later.
        bool subsystem = SDL_WasInit(SDL_INIT_AUDIO) != 0;
        if (!subsystem) {
            subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            if (!subsystem) problem = std::string("no sound device (") + SDL_GetError() + ")";
            if (!subsystem) {
                chooseDummyDriver();
                subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
                forgetDummyDriver();
            }
            ownsAudioSubsystem_ = subsystem;
        }
        if (subsystem) {
            up = openDevice();
            // Keeps the first reason: if the silent driver is already in use here, the earlier
            // failure is the one to report.
            if (!up && problem.empty())
                problem = std::string("cannot open the sound device (") + Mix_GetError() + ")";
            if (!up) {
                chooseDummyDriver();
                // SDL_AudioInit replaces the driver already chosen, which the hint alone cannot do
                // once the subsystem is up.
                up = SDL_AudioInit("dummy") == 0 && openDevice();
                forgetDummyDriver();
            }
        }
        if (!up && ownsAudioSubsystem_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            ownsAudioSubsystem_ = false;
        }
    }
    // The player hears of a missing sound device in a calm line; the why goes to the log.
    if (!problem.empty()) tellLine("no sound device: playing without sound");
    if (!up)
        logLine("sound: off: %s, and the silent driver failed too (%s)", problem.c_str(), SDL_GetError());
    else if (!problem.empty())
        logLine("sound: off: %s; running silent", problem.c_str());
    else
        logLine("sound: on (%s)", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    return up;
}

MixerAudioBackend::~MixerAudioBackend() {
    if (open_) {
        // Playback stops before the chunks are freed, and both happen while the mixer is still
        // open.
        Mix_HaltChannel(-1);
        freeMusic();
        for (auto& [name, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        chunks_.clear();
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerAudioBackend::driverName() const {
    const char* name = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

int MixerAudioBackend::mixerMusicVolume() const {
    return open_ ? Mix_VolumeMusic(-1) : -1;
}
int MixerAudioBackend::mixerEffectsVolume() const {
    // Channel 0 can speak for all, since this class sets the volume on every channel at once.
    return open_ ? Mix_Volume(0, -1) : -1;
}

// The track reads from musicBytes_ while it plays, so it is halted and freed before the bytes go.
void MixerAudioBackend::freeMusic() {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    musicBytes_.clear();
    musicBytes_.shrink_to_fit();
}

void MixerAudioBackend::playMusic(const std::string& file, bool loop) {
    if (!open_) return;
    // The old track ends before the new one is read, so a failed load leaves silence.
    freeMusic();
    if (!FileUtils::instance().getData(file, ReadMode::Raw, musicBytes_) || musicBytes_.empty()) {
        logLine("---*** audio: cannot read music %s ***---", file.c_str());
        musicBytes_.clear();
        return;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()));
    // The 1 makes the mixer close rw itself, also on failure; the bytes behind it are not copied.
    music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music_) {
        logLine("---*** audio: cannot decode music %s (%s) ***---", file.c_str(), Mix_GetError());
        musicBytes_.clear();
        return;
    }
    Mix_VolumeMusic(mixVolume(musicVolume_));
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
        logLine("---*** audio: cannot play music %s (%s) ***---", file.c_str(), Mix_GetError());
        freeMusic();
    }
}

void MixerAudioBackend::stopMusic() {
    if (open_) freeMusic();
}

void MixerAudioBackend::pauseMusic() {
    if (open_ && music_) Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic() {
    if (open_ && music_) Mix_ResumeMusic();
}

void MixerAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = volume;
    if (open_) Mix_VolumeMusic(mixVolume(volume));
}

bool MixerAudioBackend::isMusicPlaying() const {
    // A track that ran out stays loaded, so music_ alone is not enough; a paused one still counts
    // as playing.
    return open_ && music_ && Mix_PlayingMusic() != 0;
}

Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    std::vector<uint8_t> bytes;
    if (!FileUtils::instance().getData(file, ReadMode::Raw, bytes) || bytes.empty()) {
        logLine("---*** audio: cannot read effect %s ***---", file.c_str());
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // Decoding fills the chunk completely, so the local bytes may go when this function
        // returns.
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk)
            logLine("---*** audio: cannot decode effect %s (%s) ***---", file.c_str(), Mix_GetError());
    }
    chunks_[file] = chunk; // a failure is remembered, so a broken file is read and logged once
    return chunk;
}

int MixerAudioBackend::playEffect(const std::string& file) {
    if (!open_) return -1;
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return -1;
    return Mix_PlayChannel(-1, chunk, 0); // -1 when every channel is busy
}

void MixerAudioBackend::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void MixerAudioBackend::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void MixerAudioBackend::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void MixerAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    // The -1 covers all channels, so effects already sounding change too.
    if (open_) Mix_Volume(-1, mixVolume(volume));
}

namespace {
BackendSlot<MixerAudioBackend, AudioBackend*>& slot() {
    static BackendSlot<MixerAudioBackend, AudioBackend*> s(&Backends::audio);
    return s;
}
} // namespace

MixerAudioBackend* installMixerAudioBackend() {
    return slot().install();
}

void uninstallMixerAudioBackend() {
    slot().uninstall();
}

} // namespace tw
