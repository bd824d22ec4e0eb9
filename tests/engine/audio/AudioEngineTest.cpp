// The audio facade over the recording backend: what reaches the backend, in which order, and
// the volumes as they are kept and read back.

#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/RecordingAudioBackend.h"
#include "engine/platform/Backends.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace tw;

namespace {

// Puts a recording backend in the global slot for the length of one test. The engine is a
// singleton that outlives the fixture, so its volumes are reset on both sides of the test.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = backends().audio;
        backends().audio = &rec;
        AudioEngine::instance()->resetVolumes();
    }
    void TearDown() override {
        // rec dies with the fixture, so the slot must stop pointing at it before then.
        backends().audio = previous_;
        AudioEngine::instance()->resetVolumes();
    }
    AudioEngine* audio() { return AudioEngine::instance(); }
    RecordingAudioBackend rec;

private:
    AudioBackend* previous_ = nullptr;
};

// One scripted run: the calls made on the engine and the exact lines the backend should have
// recorded for them.
struct Sequence {
    const char* name;
    std::function<void(AudioEngine*)> run;
    std::vector<std::string> expected;
};

TEST_F(AudioEngineTest, CallsReachTheBackendInOrder) {
    const std::vector<Sequence> cases = {
        {"music lifecycle",
         [](AudioEngine* a) {
             a->playBackgroundMusic("sound/back8.mp3", true);
             a->pauseBackgroundMusic();
             a->resumeBackgroundMusic();
             a->stopBackgroundMusic();
         },
         {"music.play sound/back8.mp3 loop", "music.pause", "music.resume", "music.stop"}},
        {"music once and default loop",
         [](AudioEngine* a) {
             a->playBackgroundMusic("sound/a.mp3", false);
             // Leaving out the second argument means looping, as the expected "loop" shows.
             a->playBackgroundMusic("sound/b.mp3");
         },
         {"music.play sound/a.mp3 once", "music.play sound/b.mp3 loop"}},
        {"effects",
         [](AudioEngine* a) {
             a->playEffect("sound/click.wav");
             a->pauseAllEffects();
             a->resumeAllEffects();
             a->playEffect("sound/bomb1.mp3");
             a->stopAllEffects();
             a->preloadEffect("sound/go1.mp3");
         },
         {"effect.play sound/click.wav", "effect.pauseAll", "effect.resumeAll", "effect.play sound/bomb1.mp3",
          "effect.stopAll", "effect.preload sound/go1.mp3"}},
        {"sound switch off then on",
         [](AudioEngine* a) {
             a->setEffectsVolume(0.0f);
             a->setBackgroundMusicVolume(0.0f);
             // Music started at volume zero is still passed on to the backend. Muting works
             // through the volume alone, so turning it up again needs no new play call.
             a->playBackgroundMusic("sound/back8.mp3", true);
             a->setEffectsVolume(1.0f);
             a->setBackgroundMusicVolume(1.0f);
         },
         {"effect.volume 0.0", "music.volume 0.0", "music.play sound/back8.mp3 loop", "effect.volume 1.0",
          "music.volume 1.0"}},
        {"volumes are clamped",
         [](AudioEngine* a) {
             a->setBackgroundMusicVolume(1.7f);
             a->setBackgroundMusicVolume(-3.0f);
             // Comparisons with NaN are false, so a clamp built on them alone could let it
             // through; the expected result is silence, 0.0.
             a->setEffectsVolume(std::nanf(""));
             a->setEffectsVolume(0.25f);
         },
         {"music.volume 1.0", "music.volume 0.0", "effect.volume 0.0", "effect.volume 0.25"}},
    };
    for (const Sequence& c : cases) {
        SCOPED_TRACE(c.name);
        // Engine and recorder are shared by the cases, so the lines of the previous case have to
        // go first. Volumes do carry over from case to case.
        rec.clear();
        c.run(audio());
        // The whole list is compared, so an extra or reordered call fails as well as a missing
        // one.
        EXPECT_EQ(rec.entries(), c.expected);
    }
}

TEST_F(AudioEngineTest, VolumesAreKeptAndReadBack) {
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);
    audio()->setBackgroundMusicVolume(0.5f);
    // Out of range on purpose: 2.0 must be kept as 1.0 by the engine and by the backend alike.
    audio()->setEffectsVolume(2.0f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(rec.musicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(rec.effectsVolume(), 1.0f);
}

TEST_F(AudioEngineTest, MusicStateIsSimulated) {
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->playBackgroundMusic("sound/back8.mp3", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(rec.currentMusic(), "sound/back8.mp3");
    EXPECT_TRUE(rec.isMusicLooping());
    audio()->pauseBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying()); // paused still counts, as with the mixer
    EXPECT_TRUE(rec.isMusicPaused());
    audio()->resumeBackgroundMusic();
    EXPECT_FALSE(rec.isMusicPaused());
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    audio()->playBackgroundMusic("sound/a.mp3", false);
    // The track ends by itself, without a call on the engine, so the engine can learn of it only
    // from the backend.
    rec.finishMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Pausing nothing leaves nothing paused.
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(rec.isMusicPaused());
}

TEST_F(AudioEngineTest, EffectIdsAndCounts) {
    int a = audio()->playEffect("sound/click.wav");
    int b = audio()->playEffect("sound/click.wav");
    // Valid ids start at zero, since -1 is the answer when there is no backend to play on.
    EXPECT_GE(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(rec.count("effect.play sound/click.wav"), 2);
    EXPECT_EQ(rec.count("effect.play sound/other.wav"), 0);
}

TEST_F(AudioEngineTest, WithoutABackendEverythingIsSilentAndSafe) {
    // TearDown puts the earlier backend back, so the empty slot does not outlast this test.
    backends().audio = nullptr;
    audio()->setBackgroundMusicVolume(0.0f);
    audio()->playBackgroundMusic("sound/back8.mp3", true);
    // With no backend to ask, the engine answers from what it was last told: playing after play,
    // not playing after stop.
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->playEffect("sound/click.wav"), -1);
    audio()->pauseAllEffects();
    audio()->resumeAllEffects();
    audio()->stopAllEffects();
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    // Nothing went to the recorder while it was out of the slot, and the volume reset in SetUp
    // left no line either.
    EXPECT_TRUE(rec.entries().empty());

    // A backend installed later receives the following calls.
    backends().audio = &rec;
    // Earlier calls are not replayed: the volume of 0.0 set above does not show up in the new
    // backend's list.
    audio()->playEffect("sound/click.wav");
    EXPECT_EQ(rec.entries(), std::vector<std::string>{"effect.play sound/click.wav"});
}

// Two decimals at most, with trailing zeros dropped down to one: 0.333 gives "0.33", 0.5 gives
// "0.5" and 1 gives "1.0".
TEST(RecordingAudioBackendTest, VolumeFormatting) {
    struct {
        float v;
        const char* text;
    } cases[] = {{0.0f, "0.0"},   {1.0f, "1.0"},    {0.5f, "0.5"},
                 {0.25f, "0.25"}, {0.333f, "0.33"}, {0.1f, "0.1"}};
    for (auto& c : cases) EXPECT_EQ(RecordingAudioBackend::formatVolume(c.v), c.text) << c.v;
}

} // namespace
