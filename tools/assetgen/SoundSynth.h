#pragma once
// A small additive synthesiser writing into one mono buffer at 44.1 kHz: tones with pitch glides,
// FM bells, plucked strings, filtered noise and drum hits. With wrap on, sounds running past the
// end continue at the start, which makes a seamless loop.

#include "Lcg.h"

#include <vector>

namespace assetgen {

enum class Wave { Sine, Triangle, Square, Saw };

class SoundSynth {
public:
    static constexpr int kRate = 44100;

    // A silent buffer of the given length in seconds.
    SoundSynth(double seconds, bool wrap = false);

    // A tone from f0 to f1 Hz (exponential glide) with a linear attack and an exponential decay;
    // decay is the time to fall to about 1/1000.
    void tone(double start, double dur, double f0, double f1, double amp, Wave w, double attack,
              double decay);
    // A bell: frequency modulation with a falling index.
    void bell(double start, double freq, double amp, double decay, double ratio = 3.5, double index = 2.5);
    // A plucked string (Karplus-Strong).
    void pluck(double start, double freq, double amp, double dur, double brightness = 0.5);
    // Noise through a low-pass filter whose cutoff glides from fc0 to fc1.
    void noise(double start, double dur, double amp, double fc0, double fc1, double attack, double decay,
               bool highpass = false);
    void kick(double start, double amp);
    void hat(double start, double amp);
    void snare(double start, double amp);
    // A feedback echo over the whole buffer.
    void echo(double delay, double feedback, double mix);
    // Scales the buffer so its peak is `peak`; fades the last `fade` seconds out (not for loops).
    void finish(double peak, double fade);
    // Fades the last `fade` seconds out, then scales the buffer so its loudest 0.4 s reaches
    // `loudnessDb` (mean square through a K-weighting filter, in dB of full scale) without its
    // peak passing `peakCap`: effects made this way sound equally loud whatever their timbre.
    void finishLevelled(double loudnessDb, double peakCap, double fade);
    // The loudest 0.4 s of the buffer, K-weighted, in dB of full scale.
    double loudness() const;
    const std::vector<float>& samples() const { return buf_; }

private:
    void add(long i, double v);
    std::vector<float> buf_;
    bool wrap_;
    Lcg noise_{12345};
};

} // namespace assetgen
