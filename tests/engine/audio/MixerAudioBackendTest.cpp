// The SDL_mixer backend on SDL's silent "dummy" driver: it opens without a sound card, plays a
// WAV the test writes, caches effects, and survives missing and corrupt files.

#include "engine/backend/mixer/MixerAudioBackend.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace tw;
namespace fs = std::filesystem;

namespace {

// A 16-bit mono PCM WAV of a 440 Hz tone.
std::vector<uint8_t> makeWav(double seconds) {
    const uint32_t rate = 22050;
    // For 0.2 s this is 4410 samples, which at two bytes each makes 8820 bytes of sound data.
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::vector<uint8_t> out;
    // WAV numbers are little-endian. Shifting the bytes out one by one gives the same file on any
    // host: 22050 is 0x5622 and is written as 22 56 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the fmt chunk and 8
    // for the data chunk's header make 36, plus the samples.
    u32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    // Bytes per second, 22050 * 2 = 44100; next come the two bytes of one sample frame and the 16
    // bits of a sample.
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(samples * 2);
    // Negative samples pass through int16_t first, because converting a negative double straight
    // to an unsigned type is undefined.
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
    return out;
}

class MixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before a test makes its backend, as SDL reads the driver name when audio is
        // opened. Overwriting also undoes the bad name that one test puts there.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test runs that go on at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("tw_mixer_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        setLogToStderr(false);
        setLogSink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is taken out before the fixture is destroyed.
        setLogSink({});
        setLogToStderr(true);
        fs::remove_all(dir);
    }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::path p = dir / name;
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before its path is handed out.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    // Counts matching lines, not occurrences; a line holding the text twice adds one.
    int logged(const std::string& part) const {
        int n = 0;
        for (auto& l : log) n += l.find(part) != std::string::npos;
        return n;
    }
    // Polls every 10 ms and checks the condition before the clock, so a condition that already
    // holds passes even with no time left.
    static bool waitFor(const std::function<bool()>& done, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    fs::path dir;
    std::vector<std::string> log;
};

TEST_F(MixerAudioBackendTest, OpensOnTheDummyDriverAndPlays) {
    // Being a local of the test body, the mixer is closed before TearDown deletes the files it
    // played.
    MixerAudioBackend mixer;
    ASSERT_TRUE(mixer.isOpen());
    EXPECT_EQ(mixer.driverName(), "dummy");
    std::string wav = write("click.wav", makeWav(0.2));

    EXPECT_GE(mixer.playEffect(wav), 0);
    EXPECT_FALSE(mixer.isMusicPlaying());
    mixer.playMusic(wav, true);
    EXPECT_TRUE(mixer.isMusicPlaying());
    mixer.pauseMusic();
    EXPECT_TRUE(mixer.isMusicPlaying());
    mixer.resumeMusic();
    mixer.pauseAllEffects();
    mixer.resumeAllEffects();
    mixer.stopAllEffects();
    mixer.stopMusic();
    EXPECT_FALSE(mixer.isMusicPlaying());
    EXPECT_EQ(logged("audio:"), 0);
}

TEST_F(MixerAudioBackendTest, LoopingMusicKeepsPlayingAndOnceEnds) {
    MixerAudioBackend mixer;
    ASSERT_TRUE(mixer.isOpen());
    std::string wav = write("short.wav", makeWav(0.15));
    mixer.playMusic(wav, false);
    EXPECT_TRUE(mixer.isMusicPlaying());
    // The track lasts 0.15 s; ten seconds is only the limit after which the test gives up on a
    // slow machine.
    EXPECT_TRUE(waitFor([&] { return !mixer.isMusicPlaying(); }, 10));
    mixer.playMusic(wav, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(600)); // several lengths of the track
    EXPECT_TRUE(mixer.isMusicPlaying());
}

TEST_F(MixerAudioBackendTest, EffectsAreDecodedOnceAndCached) {
    MixerAudioBackend mixer;
    ASSERT_TRUE(mixer.isOpen());
    std::string wav = write("ding.wav", makeWav(0.05));
    EXPECT_GE(mixer.playEffect(wav), 0);
    fs::remove(wav); // a second play needs no file any more
    EXPECT_GE(mixer.playEffect(wav), 0);
    EXPECT_EQ(logged("audio:"), 0);
}

TEST_F(MixerAudioBackendTest, MissingAndCorruptFilesAreLoggedNotFatal) {
    MixerAudioBackend mixer;
    ASSERT_TRUE(mixer.isOpen());
    std::string missing = (dir / "nothing.wav").string();
    // This file can be read but has no WAV header, so it gets past reading and fails in decoding.
    std::string corrupt = write("corrupt.wav", std::vector<uint8_t>(300, 0x5a));
    std::string empty = write("empty.mp3", {});

    EXPECT_EQ(mixer.playEffect(missing), -1);
    EXPECT_EQ(mixer.playEffect(missing), -1);
    EXPECT_EQ(logged("cannot read effect"), 1); // a broken name is reported once
    EXPECT_EQ(mixer.playEffect(corrupt), -1);
    EXPECT_EQ(logged("cannot decode effect"), 1);

    mixer.playMusic(missing, true);
    EXPECT_FALSE(mixer.isMusicPlaying());
    mixer.playMusic(corrupt, true);
    EXPECT_FALSE(mixer.isMusicPlaying());
    mixer.playMusic(empty, true);
    EXPECT_FALSE(mixer.isMusicPlaying());
    // The missing and the empty file both count as unreadable, which makes two; only the corrupt
    // one reaches the decoder.
    EXPECT_EQ(logged("cannot read music"), 2);
    EXPECT_EQ(logged("cannot decode music"), 1);
    mixer.pauseMusic(); // nothing loaded: harmless
    mixer.resumeMusic();
    mixer.stopMusic();

    // A good track after the failures still plays.
    std::string wav = write("good.wav", makeWav(0.2));
    mixer.playMusic(wav, true);
    EXPECT_TRUE(mixer.isMusicPlaying());
}

TEST_F(MixerAudioBackendTest, VolumesAreScaledToTheMixerRange) {
    MixerAudioBackend mixer;
    ASSERT_TRUE(mixer.isOpen());
    // The mixer's scale ends at 128, so 0.5 becomes 64. Values outside 0..1 are clamped first: 3.0
    // gives 128 and not 384.
    struct {
        float v;
        int mix;
    } cases[] = {{0.0f, 0}, {0.5f, 64}, {1.0f, 128}, {3.0f, 128}, {-1.0f, 0}};
    for (auto& c : cases) {
        mixer.setMusicVolume(c.v);
        mixer.setEffectsVolume(c.v);
        EXPECT_EQ(mixer.mixerMusicVolume(), c.mix) << c.v;
        EXPECT_EQ(mixer.mixerEffectsVolume(), c.mix) << c.v;
    }
}

TEST_F(MixerAudioBackendTest, AnUnusableDriverFallsBackToDummy) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The inner block closes this backend before the next one is opened below.
        MixerAudioBackend mixer;
        EXPECT_TRUE(mixer.isOpen());
        EXPECT_EQ(mixer.driverName(), "dummy");
        EXPECT_EQ(logged("; running silent"), 1); // one line says so
        std::string wav = write("fx.wav", makeWav(0.05));
        EXPECT_GE(mixer.playEffect(wav), 0);
    }
    // Closing and opening again works (the hosts make one backend per run, tests many).
    MixerAudioBackend again;
    EXPECT_TRUE(again.isOpen());
}

} // namespace
