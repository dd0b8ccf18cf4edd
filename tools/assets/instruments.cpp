#include "tools/assets/instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace tools::assets {
namespace {

constexpr double kDrumRate = 16574.0;  // C-3

// Samples `wave` at 0..length-1, scales the result so its peak is 127 and rounds it.
std::vector<int8_t> render(size_t length, const std::function<double(size_t)>& wave) {
    std::vector<double> values(length);
    double peak = 0;
    for (size_t i = 0; i < length; ++i) {
        values[i] = wave(i);
        peak = std::max(peak, std::fabs(values[i]));
    }
    std::vector<int8_t> data(length);
    for (size_t i = 0; i < length; ++i) {
        const double v = peak > 0 ? values[i] / peak * 127.0 : 0.0;
        data[i] = int8_t(std::clamp(std::lround(v), -127L, 127L));
    }
    return data;
}

// A sum of harmonics with the given weights, at phase p (radians).
double harmonics(double p, std::initializer_list<double> weights) {
    double sum = 0;
    int h = 1;
    for (double w : weights) sum += w * std::sin(h++ * p);
    return sum;
}

// Deterministic white noise in -1..1 (xorshift32), taken as its first difference, which keeps
// the top of the noise: what a bell's rattle and a hat are made of.
class BrightNoise {
public:
    explicit BrightNoise(uint32_t seed) : state_(seed) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        const double white = double(state_) / 2147483648.0 - 1.0;
        const double bright = white - previous_;
        previous_ = white;
        return bright;
    }

private:
    uint32_t state_;
    double previous_ = 0;
};

// An instrument that plays once: `wave` rendered over `length` samples.
ModSample oneShot(const char* name, int volume, size_t length, const std::function<double(size_t)>& wave) {
    ModSample s;
    s.name = name;
    s.volume = volume;
    s.data = render(length, wave);
    return s;
}

// A looped instrument: `cycles` cycles of `period` samples under `envelope(cycle position)`,
// the last `loopCycles` held at the envelope's final value so the loop joins without a step.
ModSample looped(const char* name, int volume, size_t period, size_t cycles, size_t loopCycles,
                 const std::function<double(double)>& envelope, std::initializer_list<double> weights) {
    const size_t length = period * cycles;
    const double held = double(cycles - loopCycles);
    ModSample s;
    s.name = name;
    s.volume = volume;
    s.data = render(length, [&](size_t i) {
        const double cycle = double(i) / double(period);
        return envelope(std::min(cycle, held)) * harmonics(2 * std::numbers::pi * cycle, weights);
    });
    s.loopStart = period * (cycles - loopCycles);
    s.loopLength = period * loopCycles;
    return s;
}

}  // namespace

ModSample synthLead() {
    return looped("lead", 58, 16, 64, 4,
                  [](double c) { return std::min(1.0, c / 3.0) * (0.7 + 0.3 * std::exp(-c / 15.0)); },
                  {1.0, 0.35, 0.2, 0.08});
}

ModSample synthBass() {
    return looped("bass", 46, 128, 16, 1, [](double c) { return 0.55 + 0.45 * std::exp(-c / 4.0); },
                  {1.0, 0.5, 0.3, 0.15, 0.1});
}

ModSample synthChime() {
    constexpr size_t kPeriod = 32;
    constexpr size_t kCycles = 80;
    return oneShot("chime", 30, kPeriod * kCycles, [](size_t i) {
        const double c = double(i) / kPeriod;
        const double fade = 1.0 - std::pow(c / kCycles, 4.0);
        const double p = 2 * std::numbers::pi * c;
        return std::exp(-c / 22.0) * fade *
               (std::sin(p) + 0.3 * std::exp(-c / 10.0) * std::sin(2 * p) +
                0.15 * std::exp(-c / 5.0) * std::sin(4 * p));
    });
}

ModSample synthKick() {
    constexpr size_t kLength = 2000;
    double phase = 0;
    return oneShot("kick", 58, kLength, [&phase](size_t i) {
        const double t = double(i) / kDrumRate;
        const double v = std::sin(phase) * std::exp(-t / 0.09) * (1.0 - double(i) / kLength);
        phase += 2 * std::numbers::pi * (50.0 + 120.0 * std::exp(-t / 0.025)) / kDrumRate;
        return v;
    });
}

ModSample synthJingle() {
    constexpr size_t kLength = 2000;
    BrightNoise noise(0x5eed1e57u);
    return oneShot("jingle", 32, kLength, [&noise](size_t i) {
        const double t = double(i) / kDrumRate;
        // Two shakes of the bells, 28 ms apart.
        const double shake = std::exp(-t / 0.03) + (t > 0.028 ? 0.6 * std::exp(-(t - 0.028) / 0.04) : 0.0);
        const double bells = std::sin(2 * std::numbers::pi * 4150 * t) +
                             0.8 * std::sin(2 * std::numbers::pi * 5370 * t) +
                             0.6 * std::sin(2 * std::numbers::pi * 6630 * t);
        return shake * (0.55 * noise.next() + 0.45 * bells) * (1.0 - double(i) / kLength);
    });
}

ModSample synthHat() {
    constexpr size_t kLength = 660;
    BrightNoise noise(0x0a7cafe5u);
    return oneShot("hat", 64, kLength, [&noise](size_t i) {
        const double t = double(i) / kDrumRate;
        return noise.next() * std::exp(-t / 0.01) * (1.0 - double(i) / kLength);
    });
}

}  // namespace tools::assets
