#include "SoundArt.h"

#include <cmath>
#include <string>

namespace assetgen {
namespace {

// Frequency of a note given as semitones from A4.
double note(int semis) {
    return 440.0 * std::pow(2.0, semis / 12.0);
}

// Semitones from A4 for note names like "C5", "Bb3", "F#4".
int semis(const std::string& n) {
    static const int base[] = {0, 2, 3, 5, 7, 8, 10}; // A B C D E F G relative to A
    int letter = n[0] - 'A';
    int s = base[letter];
    std::size_t i = 1;
    if (i < n.size() && n[i] == 'b') {
        --s;
        ++i;
    } else if (i < n.size() && n[i] == '#') {
        ++s;
        ++i;
    }
    int octave = std::atoi(n.c_str() + i);
    // Octaves change at C: A4 is octave 4, C5 lies above it.
    int fromA4 = s + (octave - 4) * 12;
    if (letter >= 2) fromA4 -= 12; // C..G belong to the octave that starts below A
    return fromA4;
}

double hz(const char* n) {
    return note(semis(n));
}

// The loudness every effect is brought to (K-weighted, loudest 0.4 s, dB of full scale).
constexpr double kEffectLoudnessDb = -16.0;

} // namespace

void SoundArt::put(const ArtContext& ctx, const char* name, SoundSynth& s, double fade) {
    // Every effect at one loudness, so the warning beeps or a star never jump out of the mix.
    s.finishLevelled(kEffectLoudnessDb, 0.85, fade);
    ctx.sink.sound(name, s.samples(), SoundSynth::kRate);
}

void SoundArt::build(const ArtContext& ctx) {
    {
        // Button click: a short wooden tick.
        SoundSynth s(0.08);
        s.tone(0, 0.06, 1800, 900, 0.8, Wave::Sine, 0.001, 0.03);
        s.noise(0, 0.02, 0.3, 5000, 2000, 0.0005, 0.015);
        put(ctx, "sound/click.wav", s, 0.01);
    }
    {
        // "Ready": two soft rising bell notes.
        SoundSynth s(0.9);
        s.bell(0.0, hz("G5"), 0.5, 0.5);
        s.bell(0.18, hz("C6"), 0.5, 0.6);
        put(ctx, "sound/ready1.mp3", s);
    }
    {
        // "Go": a bright chord with a quick upward sweep.
        SoundSynth s(0.9);
        s.tone(0, 0.18, 400, 1200, 0.25, Wave::Triangle, 0.005, 0.2);
        for (const char* n : {"C5", "E5", "G5", "C6"}) s.bell(0.08, hz(n), 0.3, 0.7, 2.0, 1.5);
        put(ctx, "sound/go1.mp3", s);
    }
    {
        // A pair is removed: a pop and a sparkle.
        SoundSynth s(0.5);
        s.tone(0, 0.09, 500, 1500, 0.6, Wave::Sine, 0.002, 0.08);
        s.bell(0.05, hz("E6"), 0.3, 0.3, 3.0, 1.0);
        s.bell(0.1, hz("A6"), 0.25, 0.3, 3.0, 1.0);
        put(ctx, "sound/xiaochu1.mp3", s);
    }
    {
        // No link: a soft, low "bonk".
        SoundSynth s(0.35);
        s.tone(0, 0.25, 220, 130, 0.7, Wave::Triangle, 0.003, 0.2);
        s.noise(0, 0.05, 0.15, 800, 300, 0.001, 0.04);
        put(ctx, "sound/miss1.mp3", s);
    }
    {
        // Ice breaks: crackles and glassy tinkles.
        SoundSynth s(0.8);
        for (int i = 0; i < 7; ++i) s.noise(i * 0.035, 0.06, 0.5 - i * 0.05, 6000, 2500, 0.0005, 0.05, true);
        const char* tinkles[] = {"E7", "B6", "G7", "D7", "A6"};
        for (int i = 0; i < 5; ++i) s.bell(0.05 + i * 0.07, hz(tinkles[i]), 0.22, 0.35, 4.1, 1.2);
        put(ctx, "sound/icebreak1.mp3", s);
    }
    {
        // Last seconds: three beeps.
        SoundSynth s(1.1);
        for (int i = 0; i < 3; ++i) s.tone(i * 0.33, 0.18, 880, 880, 0.45, Wave::Square, 0.005, 0.5);
        put(ctx, "sound/waring.mp3", s);
    }
    {
        // Bomb: a thump with rumbling noise.
        SoundSynth s(1.1);
        s.tone(0, 0.5, 110, 35, 0.9, Wave::Sine, 0.002, 0.45);
        s.noise(0, 0.9, 0.8, 3000, 120, 0.003, 0.8);
        s.noise(0, 0.05, 0.5, 8000, 4000, 0.0005, 0.04, true);
        put(ctx, "sound/bomb1.mp3", s, 0.2);
    }
    {
        // Magnifier: a whoosh up and a bright ding.
        SoundSynth s(0.9);
        s.noise(0, 0.35, 0.35, 400, 5000, 0.15, 0);
        s.bell(0.3, hz("B6"), 0.45, 0.55, 2.0, 1.8);
        put(ctx, "sound/fangdajing1.mp3", s);
    }
    {
        // Shuffle: quick swishes and a rising arpeggio.
        SoundSynth s(0.9);
        for (int i = 0; i < 4; ++i) s.noise(i * 0.09, 0.09, 0.35, 1500, 6000, 0.02, 0.08, true);
        const char* arp[] = {"C5", "E5", "G5", "C6", "E6"};
        for (int i = 0; i < 5; ++i) s.pluck(0.3 + i * 0.07, hz(arp[i]), 0.4, 0.35, 0.7);
        put(ctx, "sound/refresh1.mp3", s);
    }
    {
        // Time freeze: two clock ticks and a falling shimmer.
        SoundSynth s(1.1);
        s.noise(0.0, 0.03, 0.6, 4000, 2500, 0.0005, 0.025, true);
        s.noise(0.2, 0.03, 0.5, 3000, 1800, 0.0005, 0.025, true);
        for (int i = 0; i < 6; ++i) s.bell(0.35 + i * 0.08, note(27 - i * 3), 0.2, 0.5, 3.5, 0.8);
        s.tone(0.35, 0.7, 1600, 700, 0.12, Wave::Sine, 0.05, 0.7);
        put(ctx, "sound/stoptime1.mp3", s);
    }
    {
        // Win: a short fanfare.
        SoundSynth s(2.0);
        const char* arp[] = {"C5", "E5", "G5", "C6"};
        for (int i = 0; i < 4; ++i) s.bell(i * 0.12, hz(arp[i]), 0.4, 0.5, 2.0, 1.5);
        for (const char* n : {"C5", "E5", "G5", "C6", "E6"}) s.bell(0.55, hz(n), 0.25, 1.3, 2.0, 1.2);
        s.tone(0.55, 1.2, hz("C3"), hz("C3"), 0.3, Wave::Triangle, 0.01, 1.2);
        put(ctx, "sound/playwin1.mp3", s, 0.3);
    }
    {
        // Loss: a gentle falling line.
        SoundSynth s(1.8);
        const char* line[] = {"G5", "E5", "C5", "G4"};
        for (int i = 0; i < 4; ++i)
            s.tone(i * 0.28, 0.5, hz(line[i]), hz(line[i]) * 0.99, 0.35, Wave::Triangle, 0.01, 0.5);
        s.tone(0.84, 0.9, hz("G3") * 1.0, hz("G3") * 0.97, 0.3, Wave::Sine, 0.02, 0.9);
        put(ctx, "sound/gameover1.mp3", s, 0.3);
    }
    // Stars landing, each a step higher.
    const char* starNotes[] = {"E6", "G6", "C7"};
    for (int k = 0; k < 3; ++k) {
        SoundSynth s(0.8);
        s.bell(0, hz(starNotes[k]), 0.5, 0.6, 2.0, 2.0);
        s.bell(0.06, hz(starNotes[k]) * 2, 0.15, 0.4, 3.0, 1.0);
        std::string name = "sound/" + std::to_string(k + 1) + "Star1.mp3";
        put(ctx, name.c_str(), s);
    }
    {
        SoundSynth s = tune();
        s.finish(0.8, 0); // a loop: no fade
        ctx.sink.sound("sound/back8.mp3", s.samples(), SoundSynth::kRate);
    }
}

SoundSynth SoundArt::tune() {
    // 32 bars at 120 beats per minute in F major, 64 seconds that loop seamlessly: a bright A section
    // and a calmer B section in D minor with a half-time beat and a second voice, so a long level
    // does not hear the same eight bars over and over.
    const double beat = 0.5, bar = 4 * beat;
    constexpr int kBars = 32;
    SoundSynth s(kBars * bar, true);
    struct Chord {
        const char* root;
        const char* tones[3];
    };
    const Chord F{"F2", {"F4", "A4", "C5"}}, Dm{"D2", {"D4", "F4", "A4"}}, Bb{"Bb1", {"D4", "F4", "Bb4"}},
        C{"C2", {"E4", "G4", "C5"}}, Am{"A1", {"E4", "A4", "C5"}}, Gm{"G1", {"D4", "G4", "Bb4"}};
    const Chord song[kBars] = {F,  Dm, Bb, C, F,  Dm, Bb, C, Bb, C,  Am, Dm, Gm, C,  F, C,
                               Dm, Bb, F,  C, Dm, Gm, Am, C, Bb, Am, Gm, F,  Bb, Gm, C, C};
    // Melody: per bar, notes as "name:eighths" ("-" rests).
    const char* melody[kBars] = {
        "A4:2 C5:1 D5:1 C5:2 A4:2", "F4:2 A4:2 D5:3 -:1", "D5:2 F5:1 D5:1 C5:2 Bb4:2", "G4:2 A4:1 Bb4:1 C5:4",
        "A4:2 C5:1 D5:1 F5:2 D5:2", "C5:2 A4:2 D5:3 -:1", "Bb4:1 C5:1 D5:2 F5:2 D5:2", "E5:2 D5:1 E5:1 C5:4",
        "D5:2 F5:2 G5:2 F5:2", "E5:2 G5:2 C6:3 -:1", "C6:2 A5:2 G5:2 E5:2", "F5:2 D5:2 A4:4",
        "Bb4:2 D5:2 G5:2 F5:2", "E5:2 C5:2 G4:2 Bb4:2", "A4:2 C5:2 F5:3 -:1", "E5:1 F5:1 G5:2 E5:2 C5:2",
        // B: longer notes, lower, answering itself.
        "D5:4 A4:2 F4:2", "F4:3 G4:1 Bb4:4", "A4:4 C5:2 A4:2", "G4:6 -:2", "D5:4 E5:2 F5:2", "G5:3 F5:1 D5:4",
        "E5:2 C5:2 A4:4", "G4:4 -:4", "F5:4 D5:2 Bb4:2", "C5:3 E5:1 A4:4", "Bb4:2 D5:2 G5:4", "A5:4 F5:4",
        "F5:2 D5:2 Bb4:2 D5:2", "G5:4 D5:4", "E5:2 G5:2 C6:2 Bb5:2", "A5:2 G5:2 E5:2 C5:2"};
    for (int b = 0; b < kBars; ++b) {
        const double t0 = b * bar;
        const Chord& ch = song[b];
        const bool calm = b >= 16;
        // Bass on beats 1 and 3, a fifth-ish pickup on the "and" of 4.
        s.pluck(t0, hz(ch.root), 0.55, 0.9, 0.35);
        s.pluck(t0 + 2 * beat, hz(ch.root), 0.45, 0.9, 0.35);
        if (!calm) s.pluck(t0 + 3.5 * beat, hz(ch.root) * 1.5, 0.3, 0.45, 0.35);
        // Strummed chords on the off-beats; in B held chords on beats 1 and 3.
        for (int k = 0; k < 4; ++k) {
            if (calm && k % 2 == 1) continue;
            const double at = calm ? t0 + k * beat : t0 + (k + 0.5) * beat;
            for (int n = 0; n < 3; ++n)
                s.pluck(at + n * 0.012, hz(ch.tones[n]), calm ? 0.1 : 0.13, calm ? 1.0 : 0.4,
                        calm ? 0.35 : 0.6);
        }
        // Drums: A in full, B in half time.
        s.kick(t0, 0.45);
        if (!calm) s.kick(t0 + 2 * beat, 0.4);
        s.snare(t0 + (calm ? 2 : 1) * beat, calm ? 0.12 : 0.16);
        if (!calm) s.snare(t0 + 3 * beat, 0.16);
        for (int e = 0; e < 8; ++e)
            if (!calm || e % 2 == 0) s.hat(t0 + e * beat / 2, e % 2 ? 0.06 : (calm ? 0.07 : 0.1));
        // Melody on a marimba-like bell.
        std::string m = melody[b];
        double t = t0;
        std::size_t pos = 0;
        while (pos < m.size()) {
            std::size_t sp = m.find(' ', pos);
            std::string tok = m.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
            pos = sp == std::string::npos ? m.size() : sp + 1;
            auto colon = tok.find(':');
            std::string name = tok.substr(0, colon);
            int eighths = std::atoi(tok.c_str() + colon + 1);
            double len = eighths * beat / 2;
            if (name != "-") {
                s.bell(t, hz(name.c_str()), 0.32, std::min(1.2, len + 0.4), 1.0, 1.2);
                s.bell(t, hz(name.c_str()) * 4, 0.04, 0.2, 1.0, 0.5);
                // B's second voice: the same line an octave below, softly.
                if (calm) s.bell(t + 0.02, hz(name.c_str()) * 0.5, 0.12, std::min(1.4, len + 0.5), 1.0, 0.8);
            }
            t += len;
        }
    }
    s.echo(0.375, 0.3, 0.25);
    return s;
}

} // namespace assetgen
