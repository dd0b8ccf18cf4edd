#include "tools/assets/instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace asset_tools {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double DrumRate = 16574.0;  // C-3

// Samples `wave` at 0..length-1, scales the result so its peak is 127 and rounds it.
std::vector<int8_t> Render(size_t length, const std::function<double(size_t)>& wave) {
  std::vector<double> values(length);
  double peak = 0;
  for (size_t i = 0; i < length; ++i) {
    values[i] = wave(i);
    peak = std::max(peak, std::fabs(values[i]));
  }
  std::vector<int8_t> data(length);
  for (size_t i = 0; i < length; ++i) {
    const double v = peak > 0 ? values[i] / peak * 127.0 : 0.0;
    data[i] = static_cast<int8_t>(std::clamp(std::lround(v), -127L, 127L));
  }
  return data;
}

// A sum of harmonics with the given weights, at phase p (radians).
double Harmonics(double p, std::initializer_list<double> weights) {
  double sum = 0;
  int h = 1;
  for (double w : weights) sum += w * std::sin(h++ * p);
  return sum;
}

// Deterministic white noise in -1..1 (xorshift32).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t state_;
};

// A looped instrument: `cycles` cycles of `period` samples under `envelope(cycle position)`,
// the last `loopCycles` held at the envelope's final value so the loop joins without a step.
ModSample Looped(const char* name, int volume, size_t period, size_t cycles, size_t loopCycles,
                 const std::function<double(double)>& envelope, std::initializer_list<double> weights) {
  const size_t length = period * cycles;
  const double held = static_cast<double>(cycles - loopCycles);
  ModSample s;
  s.name = name;
  s.volume = volume;
  s.data = Render(length, [&](size_t i) {
    const double cycle = static_cast<double>(i) / static_cast<double>(period);
    return envelope(std::min(cycle, held)) * Harmonics(2 * Pi * cycle, weights);
  });
  s.loopStart = period * (cycles - loopCycles);
  s.loopLength = period * loopCycles;
  return s;
}

}  // namespace

ModSample SynthLead() {
  return Looped("lead", 58, 16, 64, 4,
                [](double c) { return std::min(1.0, c / 3.0) * (0.7 + 0.3 * std::exp(-c / 15.0)); },
                {1.0, 0.35, 0.2, 0.08});
}

ModSample SynthBass() {
  return Looped("bass", 46, 128, 16, 1, [](double c) { return 0.55 + 0.45 * std::exp(-c / 4.0); },
                {1.0, 0.5, 0.3, 0.15, 0.1});
}

ModSample SynthChime() {
  constexpr size_t Period = 32;
  constexpr size_t Cycles = 80;
  ModSample s;
  s.name = "chime";
  s.volume = 30;
  s.data = Render(Period * Cycles, [](size_t i) {
    const double c = static_cast<double>(i) / Period;
    const double fade = 1.0 - std::pow(c / Cycles, 4.0);
    const double p = 2 * Pi * c;
    return std::exp(-c / 22.0) * fade *
           (std::sin(p) + 0.3 * std::exp(-c / 10.0) * std::sin(2 * p) + 0.15 * std::exp(-c / 5.0) * std::sin(4 * p));
  });
  return s;
}

ModSample SynthKick() {
  constexpr size_t Length = 2000;
  ModSample s;
  s.name = "kick";
  s.volume = 58;
  double phase = 0;
  s.data = Render(Length, [&phase](size_t i) {
    const double t = static_cast<double>(i) / DrumRate;
    const double v = std::sin(phase) * std::exp(-t / 0.09) * (1.0 - static_cast<double>(i) / Length);
    phase += 2 * Pi * (50.0 + 120.0 * std::exp(-t / 0.025)) / DrumRate;
    return v;
  });
  return s;
}

ModSample SynthJingle() {
  constexpr size_t Length = 2000;
  ModSample s;
  s.name = "jingle";
  s.volume = 32;
  Noise noise(0x5eed1e57u);
  double previous = 0;
  s.data = Render(Length, [&](size_t i) {
    const double t = static_cast<double>(i) / DrumRate;
    const double n = noise.Next();
    const double bright = n - previous;  // first difference: keeps the top of the noise
    previous = n;
    // Two shakes of the bells, 28 ms apart.
    const double shake = std::exp(-t / 0.03) + (t > 0.028 ? 0.6 * std::exp(-(t - 0.028) / 0.04) : 0.0);
    const double bells = std::sin(2 * Pi * 4150 * t) + 0.8 * std::sin(2 * Pi * 5370 * t) + 0.6 * std::sin(2 * Pi * 6630 * t);
    return shake * (0.55 * bright + 0.45 * bells) * (1.0 - static_cast<double>(i) / Length);
  });
  return s;
}

ModSample SynthHat() {
  constexpr size_t Length = 660;
  ModSample s;
  s.name = "hat";
  s.volume = 64;
  Noise noise(0x0a7cafe5u);
  double previous = 0;
  s.data = Render(Length, [&](size_t i) {
    const double t = static_cast<double>(i) / DrumRate;
    const double n = noise.Next();
    const double bright = n - previous;
    previous = n;
    return bright * std::exp(-t / 0.01) * (1.0 - static_cast<double>(i) / Length);
  });
  return s;
}

}  // namespace asset_tools
