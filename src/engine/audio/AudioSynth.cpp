/*
 * Turns a recipe into mono samples by adding its voices into one buffer, one after another, then
 * applying echo, overall gain, a peak limit and, for a one-shot, a closing fade. Each voice is an
 * oscillator whose pitch and envelope are recomputed for every sample, followed by optional
 * filters. The stages run in that order because each works on the finished buffer of the one
 * before. With looping on, voice tails and echoes wrap onto the start of the buffer.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace zx {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Headroom left after mixing so a loud moment is scaled down instead of clipping.
constexpr float kPeak = 0.95f;

// The usual two-sample correction that takes most of the aliasing out of a hard edge.
double PolyBlep(double t, double dt) {
    // Just after the edge the correction climbs from -1 to 0, and just before it from 0 to 1, so
    // adding it to a step from -1 to 1 makes both sides meet at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Release starts from whatever level the note had reached, so a note shorter than its attack
// doesn't jump. With attack 0.1 and length 0.05 it starts at 0.5, and halfway through the release
// the squared fall gives 0.125.
double Envelope(const AudioVoice& v, double t) {
    auto held = [&v](double at) {
        if (at < v.attack) {
            return v.attack > 0 ? at / v.attack : 1.0;
        }
        if (at < v.attack + v.decay) {
            return 1 - (1 - v.sustain) * (at - v.attack) / v.decay;
        }
        return v.sustain;
    };
    if (t < v.length) {
        return held(t);
    }
    if (v.release <= 0) {
        return 0;
    }
    double fall = 1 - (t - v.length) / v.release;
    return fall > 0 ? held(v.length) * fall * fall : 0;
}

double Pitch(const AudioVoice& v, double t) {
    double f = v.freq;
    if (v.to > 0 && v.to != v.freq) {
        // Progress stops at 1, so the release keeps the target pitch. Halfway from 440 to 880 Hz,
        // a linear sweep gives 660 and the octave sweep about 622.
        double p = std::min(t / v.length, 1.0);
        f = v.linearSweep ? v.freq + (v.to - v.freq) * p : v.freq * std::pow(v.to / v.freq, p);
    }
    if (!v.arpeggio.empty()) {
        size_t step = static_cast<size_t>(t / v.arpeggioStep) % v.arpeggio.size();
        f *= std::exp2(v.arpeggio[step] / 12);
    }
    if (v.vibratoRate > 0 && v.vibratoDepth != 0) {
        f *= std::exp2(v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t) / 12);
    }
    return f;
}

class OnePole {
  public:
    // A cutoff of 0 gives a coefficient of 1, which passes the input through unchanged.
    OnePole(double cutoff, int rate) : a_(cutoff > 0 ? 1 - std::exp(-kTwoPi * cutoff / rate) : 1) {}
    double Step(double x) { return y_ += a_ * (x - y_); }

  private:
    double a_;
    double y_ = 0;
};

// Adds to `out` rather than overwriting it, so voices can overlap. Phase and filter state are
// local, so every voice starts fresh.
void RenderVoice(const AudioVoice& v, int rate, bool wrap, std::vector<float>& out) {
    const int64_t size = static_cast<int64_t>(out.size());
    const int64_t first = static_cast<int64_t>(std::llround(v.start * rate));
    const int64_t count = static_cast<int64_t>(std::ceil((v.length + v.release) * rate));
    double phase = 0;
    uint32_t noise = v.seed * 2654435761u + 12345u;
    OnePole lowpass(v.lowpass, rate), highpass(v.highpass, rate);
    for (int64_t i = 0; i < count; ++i) {
        int64_t at = first + i;
        if (at >= size) {
            if (!wrap) {
                break;
            }
            // In a 1000-frame loop, a voice starting at 900 writes its sample 150 to frame 50.
            at %= size;
        }
        double t = double(i) / rate;
        double env = Envelope(v, t);
        // The phase step is capped at half a cycle per sample, the highest frequency the rate can
        // carry.
        double dt = std::min(Pitch(v, t) / rate, 0.5);
        double s = 0;
        switch (v.wave) {
            case AudioVoice::Wave::Sine:
                s = std::sin(kTwoPi * phase);
                break;
            case AudioVoice::Wave::Square: {
                s = phase < v.duty ? 1 : -1;
                s += PolyBlep(phase, dt);
                // Shifts the phase so the falling edge sits at 0, where PolyBlep expects it: with
                // duty 0.5, phase 0.6 becomes 0.1 and phase 0.25 becomes 0.75.
                double fall = phase - v.duty + (phase < v.duty ? 1 : 0);
                s -= PolyBlep(fall, dt);
                break;
            }
            case AudioVoice::Wave::Triangle:
                s = 4 * std::abs(phase - 0.5) - 1;
                break;
            case AudioVoice::Wave::Saw:
                s = 2 * phase - 1 - PolyBlep(phase, dt);
                break;
            case AudioVoice::Wave::Noise:
                noise = noise * 1664525u + 1013904223u;
                // The top 24 bits map to -1 up to just under 1; pitch has no effect on noise.
                s = double(noise >> 8) / double(1u << 23) - 1;
                break;
        }
        // Phase is accumulated, not computed from time, so a changing pitch bends the wave without
        // a jump.
        phase += dt;
        phase -= std::floor(phase);
        if (v.lowpass > 0) {
            s = lowpass.Step(s);
        }
        if (v.highpass > 0) {
            // What the low-pass lets through is removed, leaving the highs.
            s -= highpass.Step(s);
        }
        out[size_t(at)] += float(s * env * v.gain);
    }
}

void AddEcho(const AudioRecipe& recipe, int rate, std::vector<float>& out) {
    size_t delay = static_cast<size_t>(recipe.echoDelay * rate);
    if (delay == 0 || delay >= out.size() || recipe.echoMix <= 0) {
        return;
    }
    // A feedback delay line; a looping clip reads its delay line round the end so the loop stays seamless.
    std::vector<float> line(out.size(), 0);
    // On the first pass the start of a loop reads a still silent tail; the second pass feeds that
    // tail back in.
    size_t passes = recipe.loop ? 2 : 1;
    for (size_t pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < out.size(); ++i) {
            // An index of out.size() means no source yet. With 1000 frames and a delay of 300,
            // frame 100 reads 800 in a loop and silence in a one-shot.
            size_t from = i >= delay ? i - delay : (recipe.loop ? i + out.size() - delay : out.size());
            float back = from < out.size() ? line[from] : 0.0f;
            line[i] = out[i] + float(recipe.echoFeedback) * back;
        }
    }
    std::vector<float> wet(out.size(), 0);
    for (size_t i = 0; i < out.size(); ++i) {
        size_t from = i >= delay ? i - delay : (recipe.loop ? i + out.size() - delay : out.size());
        wet[i] = from < out.size() ? line[from] : 0.0f;
    }
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] += float(recipe.echoMix) * wet[i];
    }
}

}  // namespace

std::vector<float> SynthesizeRecipe(const AudioRecipe& recipe, int sampleRate) {
    // At least one frame, so the wrap in RenderVoice never takes a remainder by zero.
    size_t frames = static_cast<size_t>(std::max(1.0, std::ceil(recipe.length * sampleRate)));
    std::vector<float> out(frames, 0.0f);
    for (const AudioVoice& voice : recipe.voices) {
        RenderVoice(voice, sampleRate, recipe.loop, out);
    }
    AddEcho(recipe, sampleRate, out);
    float peak = 0;
    for (float& s : out) {
        s *= float(recipe.gain);
        // Measured after the recipe's gain, so the limit holds for the final level. A peak of 1.9
        // halves the clip; quieter clips aren't raised.
        peak = std::max(peak, std::abs(s));
    }
    if (peak > kPeak) {
        float scale = kPeak / peak;
        for (float& s : out) {
            s *= scale;
        }
    }
    // A short fade at the end of a one-shot keeps a cut-off voice from clicking.
    if (!recipe.loop) {
        // At 44100 Hz this is 110 frames, but at most a quarter of the clip. The last sample
        // becomes exactly 0.
        size_t fade = std::min(frames / 4, static_cast<size_t>(sampleRate / 400));
        for (size_t i = 0; i < fade; ++i) {
            float k = float(i) / float(fade);
            out[frames - 1 - i] *= k;
        }
    }
    return out;
}

}  // namespace zx
