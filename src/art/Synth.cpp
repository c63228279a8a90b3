#include "art/Synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace art::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kNyquist = kRate / 2.0f;
constexpr float kEndFade = 0.012f;  // seconds of fade at the very end of every sound

// A sine by table, with linear steps between entries: plenty for soft sounds, and many times quicker than the
// library's sine (the music alone takes a few million of them).
constexpr int kTable = 4096;
const float* SineTable() {
  static const std::array<float, kTable + 1> table = [] {
    std::array<float, kTable + 1> t{};
    for (int i = 0; i <= kTable; ++i) t[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kTable));
    return t;
  }();
  return table.data();
}

// The sine of `cycles` turns (not negative; only the fraction counts).
inline float SinCycles(double cycles, const float* table) {
  const double frac = cycles - static_cast<double>(static_cast<int64_t>(cycles));
  const double x = frac * kTable;
  const int i = static_cast<int>(x);
  const float f = static_cast<float>(x - i);
  return table[i] + (table[i + 1] - table[i]) * f;
}

// What a note's oscillator keeps from sample to sample.
struct Oscillator {
  Wave wave;
  double cycles = 0;          // the phase, in turns
  double bell2 = 0, bell3 = 0;  // the bell's own overtones, which are not whole multiples
  float fastFade = 1, slowFade = 1;  // the fading overtones of bells and plucks
  float fastStep = 1, slowStep = 1;
  uint32_t rng = 1;
  const float* table = SineTable();

  Oscillator(Wave w, uint32_t seed) : wave(w), rng(seed * 2654435761u + 12345u) {
    if (w == Wave::Bell) {
      fastStep = std::exp(-6.0f / kRate);
      slowStep = std::exp(-11.0f / kRate);
    } else if (w == Wave::Pluck) {
      fastStep = std::exp(-9.0f / kRate);
      slowStep = std::exp(-14.0f / kRate);
    }
  }

  // The next sample at frequency `f`.
  template <Wave W>
  float Next(float f) {
    cycles += static_cast<double>(f) / kRate;
    if (cycles >= 1) cycles -= 1;  // kept small, so the phases stay exact
    const double c = cycles;
    auto partial = [&](double k) { return SinCycles(c * k, table); };
    float s = 0;
    switch (W) {
      case Wave::Sine:
        s = partial(1);
        break;
      case Wave::Triangle:
        // Odd harmonics at 1/k^2 with alternating signs, only those the sample rate can carry.
        for (int k = 1, sign = 1; k <= 9; k += 2, sign = -sign)
          if (f * static_cast<float>(k) < kNyquist) s += static_cast<float>(sign) * partial(k) / static_cast<float>(k * k);
        s *= 0.81f;
        break;
      case Wave::Warm:
        s = partial(1);
        if (f * 2 < kNyquist) s += 0.3f * partial(2);
        if (f * 3 < kNyquist) s += 0.1f * partial(3);
        s *= 0.75f;
        break;
      case Wave::Bell:
        s = partial(1);
        bell2 += 2.76 * f / kRate;
        bell3 += 5.4 * f / kRate;
        if (bell2 >= 1) bell2 -= static_cast<double>(static_cast<int64_t>(bell2));
        if (bell3 >= 1) bell3 -= static_cast<double>(static_cast<int64_t>(bell3));
        if (f * 2.76f < kNyquist) s += 0.35f * fastFade * SinCycles(bell2, table);
        if (f * 5.4f < kNyquist) s += 0.15f * slowFade * SinCycles(bell3, table);
        s *= 0.7f;
        break;
      case Wave::Pluck:
        s = partial(1);
        if (f * 2 < kNyquist) s += 0.45f * fastFade * partial(2);
        if (f * 3 < kNyquist) s += 0.2f * slowFade * partial(3);
        s *= 0.7f;
        break;
      case Wave::Noise:
        rng = rng * 1664525u + 1013904223u;
        s = static_cast<float>(rng >> 8) / static_cast<float>(1u << 23) - 1.0f;
        break;
    }
    fastFade *= fastStep;
    slowFade *= slowStep;
    return s;
  }
};

// The coefficient of a one-pole low-pass at this cut-off.
float PoleFor(float cutoffHz) {
  const float c = std::clamp(cutoffHz, 10.0f, kNyquist * 0.95f);
  return 1.0f - std::exp(static_cast<float>(-kTwoPi) * c / kRate);
}

// An envelope worked out for one note: the same values as EnvelopeAt, with the level at the release kept.
struct EnvelopeShape {
  Envelope e;
  float length, attack, releaseFrom;
  EnvelopeShape(const Envelope& env, float len)
      : e(env), length(len), attack(std::max(env.attack, 0.002f)), releaseFrom(EnvelopeAt(env, len, len - 1e-6f)) {}
  float At(float t) const {
    if (t < 0) return 0;
    if (t > length) {
      const float x = (t - length) / std::max(e.release, 1e-4f);
      return x >= 1 ? 0 : releaseFrom * (1 - x) * (1 - x);
    }
    if (t < attack) {
      const float x = t / attack;
      return x * x * (3 - 2 * x);
    }
    if (t < attack + e.decay) {
      const float x = (t - attack) / std::max(e.decay, 1e-4f);
      return 1 + (e.sustain - 1) * (1 - (1 - x) * (1 - x));
    }
    return e.sustain;
  }
};

}  // namespace

float Midi(float number) { return 440.0f * std::pow(2.0f, (number - 69.0f) / 12.0f); }

float EnvelopeAt(const Envelope& e, float length, float t) {
  if (t < 0) return 0;
  const float attack = std::max(e.attack, 0.002f);
  float level;
  if (t < attack) {
    const float x = t / attack;
    level = x * x * (3 - 2 * x);  // a smooth rise
  } else if (t < attack + e.decay) {
    const float x = (t - attack) / std::max(e.decay, 1e-4f);
    level = 1 + (e.sustain - 1) * (1 - (1 - x) * (1 - x));
  } else {
    level = e.sustain;
  }
  if (t > length) {
    // The release starts from wherever the note was at its length.
    const float at = EnvelopeAt(e, length, std::min(length, length - 1e-6f));
    const float x = (t - length) / std::max(e.release, 1e-4f);
    if (x >= 1) return 0;
    return at * (1 - x) * (1 - x);
  }
  return level;
}

Buffer::Buffer(float seconds) : s_(static_cast<size_t>(std::max(0.0f, seconds) * kRate), 0.0f) {}

void Buffer::Add(const Note& n) { AddRange(n, 0, size()); }

void Buffer::AddRange(const Note& n, int from, int to) {
  // The note's own first sample, which may lie before the buffer (a note that rings over a loop's end is
  // added once more, shifted back by the loop's length).
  const int begin = static_cast<int>(std::floor(n.start * kRate));
  const int first = std::max({0, from, begin});
  const int end = std::min({size(), to, static_cast<int>((n.start + Duration(n)) * kRate) + 1});
  if (first >= end) return;
  switch (n.wave) {
    case Wave::Sine: Render<Wave::Sine>(n, begin, first, end); break;
    case Wave::Triangle: Render<Wave::Triangle>(n, begin, first, end); break;
    case Wave::Warm: Render<Wave::Warm>(n, begin, first, end); break;
    case Wave::Bell: Render<Wave::Bell>(n, begin, first, end); break;
    case Wave::Pluck: Render<Wave::Pluck>(n, begin, first, end); break;
    case Wave::Noise: Render<Wave::Noise>(n, begin, first, end); break;
  }
}

template <Wave W>
void Buffer::Render(const Note& n, int begin, int first, int end) {
  const float freqEnd = n.freqEnd > 0 ? n.freqEnd : n.freq;
  const float cutEnd = n.cutoffEnd > 0 ? n.cutoffEnd : n.cutoff;
  Oscillator osc(n.wave, n.seed);
  const EnvelopeShape env(n.env, n.length);
  const bool glide = freqEnd != n.freq, sweep = cutEnd != n.cutoff, filtered = n.cutoff > 0;
  const float invLength = n.length > 0 ? 1.0f / n.length : 0.0f;
  constexpr float kStep = 1.0f / kRate;
  float lp = 0, pole = filtered ? PoleFor(n.cutoff) : 0;
  float* out = s_.data();
  // From the note's own start, so that a note rendered in pieces sounds the same as one rendered whole.
  for (int i = begin; i < end; ++i) {
    const float t = static_cast<float>(i - begin) * kStep;
    const float along = n.length > 0 ? std::min(t * invLength, 1.0f) : 1.0f;
    float f = glide ? n.freq * std::pow(freqEnd / n.freq, along) : n.freq;
    if (n.vibrato > 0) f *= std::pow(2.0f, n.vibrato / 12.0f * std::sin(static_cast<float>(kTwoPi) * 5 * t));
    float s = osc.Next<W>(f);
    if (filtered) {
      // A moving cut-off is worked out afresh every 32 samples.
      if (sweep && ((i - begin) & 31) == 0) pole = PoleFor(n.cutoff + (cutEnd - n.cutoff) * along);
      lp += pole * (s - lp);
      s = lp;
    }
    if (i >= first) out[i] += n.amp * env.At(t) * s;
  }
}

void Buffer::LowPass(float cutoffHz) {
  const float a = PoleFor(cutoffHz);
  float y = 0;
  for (float& s : s_) {
    y += a * (s - y);
    s = y;
  }
}

void Buffer::Finish(float peak) {
  const int fade = std::min(size(), static_cast<int>(kEndFade * kRate));
  for (int i = 0; i < fade; ++i) s_[static_cast<size_t>(size() - 1 - i)] *= static_cast<float>(i) / fade;
  const float p = Peak(s_);
  if (p > peak && p > 0)
    for (float& s : s_) s *= peak / p;
}

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

float Rms(const std::vector<float>& s) {
  if (s.empty()) return 0;
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

}  // namespace art::synth
