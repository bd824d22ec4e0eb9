/*
 * Builds sounds by adding samples into one float buffer: each generator turns its start and length
 * into sample numbers, shapes the samples with an envelope and passes them to add(), so
 * overlapping sounds mix. The drums combine the tone and noise generators. echo() works on what
 * the buffer already holds, so it belongs after the notes, and a finish call comes last because it
 * scales the whole mix. Plucks and noise draw from one random sequence, so reordering their calls
 * changes the samples.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

// At least one sample is allocated, even for zero seconds, which keeps the modulo in add() from
// dividing by zero.
SoundSynth::SoundSynth(double seconds, bool wrap)
    : buf_(static_cast<std::size_t>(std::max(1.0, seconds * kRate)), 0.0f), wrap_(wrap) {}

void SoundSynth::add(long i, double v) {
    long n = static_cast<long>(buf_.size());
    // C++ keeps the sign of a negative remainder, hence the second step: with n = 100, i = -1
    // gives -1, then 99.
    if (wrap_) i = ((i % n) + n) % n;
    if (i < 0 || i >= n) return;
    buf_[static_cast<std::size_t>(i)] += static_cast<float>(v);
}

namespace {

double env(double t, double dur, double attack, double decay) {
    if (t < 0 || t > dur) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    // exp(-6.9) is about 0.001, so the level is down 60 dB when t reaches decay; zero turns the
    // decay off.
    double d = decay > 0 ? std::exp(-6.9 * t / decay) : 1.0;
    // A short release at the very end avoids clicks.
    double r = std::min(1.0, (dur - t) / 0.01);
    return a * d * r;
}

double osc(Wave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine:
        return std::sin(2 * std::numbers::pi * p);
    case Wave::Triangle:
        return 4 * std::abs(p - 0.5) - 1;
    case Wave::Square:
        return p < 0.5 ? 0.7 : -0.7;
    case Wave::Saw:
        return 2 * p - 1;
    }
    return 0;
}

} // namespace

void SoundSynth::tone(double start, double dur, double f0, double f1, double amp, Wave w, double attack,
                      double decay) {
    long s0 = std::lround(start * kRate), n = std::lround(dur * kRate);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = f0 * std::pow(f1 / f0, t / dur);
        // Summing the phase step by step keeps the wave continuous while the pitch glides. Both
        // frequencies must be above zero for the ratio in the power.
        phase += f / kRate;
        add(s0 + i, amp * env(t, dur, attack, decay) * osc(w, phase));
    }
}

void SoundSynth::bell(double start, double freq, double amp, double decay, double ratio, double index) {
    long s0 = std::lround(start * kRate), n = std::lround(decay * kRate);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double e = env(t, decay, 0.002, decay);
        // The modulation falls to exp(-5), under 1% of index, so the bell starts bright and ends
        // as a nearly pure sine.
        double mod = index * std::exp(-5.0 * t / decay) * std::sin(2 * std::numbers::pi * freq * ratio * t);
        add(s0 + i, amp * e * std::sin(2 * std::numbers::pi * freq * t + mod));
    }
}

void SoundSynth::pluck(double start, double freq, double amp, double dur, double brightness) {
    // The delay line holds one period of the note: 440 Hz gives 44100 / 440 = 100.2, so 100
    // samples.
    int period = std::max(2, static_cast<int>(std::lround(kRate / freq)));
    std::vector<double> line(static_cast<std::size_t>(period));
    for (auto& v : line) v = noise_.nextSigned();
    // Soften the initial burst for a warmer string.
    for (int k = 0; k < 3; ++k)
        for (int i = 1; i < period; ++i) line[i] = line[i] * brightness + line[i - 1] * (1 - brightness);
    long s0 = std::lround(start * kRate), n = std::lround(dur * kRate);
    std::size_t idx = 0;
    double prev = 0;
    for (long i = 0; i < n; ++i) {
        double v = line[idx];
        // Each trip round the line averages neighbours and loses 0.4%, so high partials die first
        // and the string fades by itself; env() therefore gets a decay of zero.
        double next = 0.5 * (v + line[(idx + 1) % line.size()]) * 0.996;
        line[idx] = next;
        idx = (idx + 1) % line.size();
        double t = static_cast<double>(i) / kRate;
        double out = 0.5 * (v + prev);
        prev = v;
        add(s0 + i, amp * out * env(t, dur, 0.001, 0));
    }
}

void SoundSynth::noise(double start, double dur, double amp, double fc0, double fc1, double attack,
                       double decay, bool highpass) {
    long s0 = std::lround(start * kRate), n = std::lround(dur * kRate);
    double y = 0;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double fc = fc0 * std::pow(fc1 / fc0, t / dur);
        // One-pole coefficient for the current cutoff: 7000 Hz gives 1 - exp(-0.997), about 0.63.
        // The high-pass output is the input minus the low-passed signal.
        double a = 1 - std::exp(-2 * std::numbers::pi * fc / kRate);
        double x = noise_.nextSigned();
        y += a * (x - y);
        double v = highpass ? x - y : y;
        add(s0 + i, amp * env(t, dur, attack, decay) * v);
    }
}

void SoundSynth::kick(double start, double amp) {
    tone(start, 0.28, 140, 45, amp, Wave::Sine, 0.002, 0.25);
    noise(start, 0.02, amp * 0.3, 3000, 1000, 0.0005, 0.02);
}

void SoundSynth::hat(double start, double amp) {
    noise(start, 0.05, amp, 7000, 7000, 0.001, 0.045, true);
}

void SoundSynth::snare(double start, double amp) {
    noise(start, 0.16, amp, 4000, 1800, 0.001, 0.14);
    tone(start, 0.1, 220, 180, amp * 0.4, Wave::Triangle, 0.001, 0.08);
}

void SoundSynth::echo(double delay, double feedback, double mix) {
    long d = std::lround(delay * kRate);
    std::vector<float> wet(buf_.size(), 0.0f);
    long n = static_cast<long>(buf_.size());
    // Two passes around the buffer let the echo tails of a loop reach its start.
    for (int pass = 0; pass < (wrap_ ? 2 : 1); ++pass)
        for (long i = 0; i < n; ++i) {
            // In a loop's first pass the end of wet is still zero; the second pass reads the tails
            // stored there. A wrapped delay must not exceed the buffer, as the index is shifted by
            // n just once.
            long j = i - d;
            double from = 0;
            if (j >= 0)
                from = buf_[j] + wet[j] * feedback;
            else if (wrap_)
                from = buf_[j + n] + wet[j + n] * feedback;
            wet[i] = static_cast<float>(from);
        }
    for (long i = 0; i < n; ++i) buf_[i] += static_cast<float>(wet[i] * mix);
}

void SoundSynth::finish(double peak, double fade) {
    float m = 0;
    for (float v : buf_) m = std::max(m, std::abs(v));
    if (m > 0)
        for (auto& v : buf_) v = static_cast<float>(v * peak / m);
    // A fade of 0.05 s covers 2205 samples, falling from 1 to 1/2205; zero skips the fade, as a
    // loop needs.
    long n = static_cast<long>(buf_.size()), f = std::lround(fade * kRate);
    for (long i = std::max(0L, n - f); i < n; ++i)
        buf_[i] *= static_cast<float>(static_cast<double>(n - i) / f);
}

namespace {

// One biquad section (direct form I) with the cookbook's coefficients.
struct Biquad {
    // Coefficients already divided by a0. They stand first and in this order because the filter
    // builders fill them by position.
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

Biquad highShelf(double f0, double gainDb, double q, double rate) {
    // Dividing by 40 makes a the square root of the amplitude gain: 4 dB gives about 1.26, whose
    // square is 1.58.
    const double a = std::pow(10.0, gainDb / 40), w = 2 * std::numbers::pi * f0 / rate, c = std::cos(w);
    const double alpha = std::sin(w) / (2 * q), sa = 2 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * c + sa;
    return {a * ((a + 1) + (a - 1) * c + sa) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
            a * ((a + 1) + (a - 1) * c - sa) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
            ((a + 1) - (a - 1) * c - sa) / a0};
}

Biquad highPass(double f0, double q, double rate) {
    const double w = 2 * std::numbers::pi * f0 / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

} // namespace

double SoundSynth::loudness() const {
    // The two stages of the broadcast loudness weighting: a shelf for the head's boost of the
    // highs, a high-pass for the ear's loss of the lows.
    Biquad shelf = highShelf(1681.97, 4.0, 0.7072, kRate), hp = highPass(38.14, 0.5003, kRate);
    std::vector<double> sum(buf_.size() + 1, 0.0);
    for (std::size_t i = 0; i < buf_.size(); ++i) {
        double k = hp.run(shelf.run(buf_[i]));
        sum[i + 1] = sum[i] + k * k;
    }
    // Windows of 17640 samples start 441 apart, each summed by one subtraction of running totals;
    // a shorter sound is averaged over its whole length.
    const std::size_t n = buf_.size(), win = std::min<std::size_t>(n, kRate * 4 / 10), hop = kRate / 100;
    double best = 0;
    for (std::size_t i = 0; i + win <= n && win > 0; i += hop)
        best = std::max(best, (sum[i + win] - sum[i]) / win);
    // The small offset keeps the logarithm finite: silence reads -120 dB.
    return 10 * std::log10(best + 1e-12);
}

void SoundSynth::finishLevelled(double loudnessDb, double peakCap, double fade) {
    finish(peakCap, fade);
    // The fade may have cut the loudest sample, so the peak is measured again before the cap is
    // applied.
    float m = 0;
    for (float v : buf_) m = std::max(m, std::abs(v));
    if (m <= 0) return;
    // The smaller gain wins. Going from -14 dB to -20 dB takes 10^(-0.3), about 0.5; a quiet sound
    // with sharp peaks stops at the cap instead.
    const double gain = std::min(std::pow(10.0, (loudnessDb - loudness()) / 20), peakCap / m);
    for (auto& v : buf_) v = static_cast<float>(v * gain);
}

} // namespace assetgen
