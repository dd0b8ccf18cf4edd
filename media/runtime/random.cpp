// RandomUpTo: xoshiro256**, seeded once through splitmix64.
#include <functional>
#include <thread>

#include "media/media.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"

namespace media {
namespace {

// Each call moves x on by a fixed step, so successive calls on one variable give seed() its four
// different words from one number.
uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t next(std::array<uint64_t, 4>& s) {
    uint64_t result = rotl(s[1] * 5, 7) * 9;
    // Saved here because s[1] changes below, before t is used.
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

void seed(runtime::Runtime& rt) {
    Platform* platform = runtime::machine();
    std::optional<uint64_t> fixed = platform ? platform->fixedRandomSeed() : std::nullopt;
    // A fixed seed makes the sequence repeatable; otherwise the clock is mixed with the calling
    // thread's id.
    uint64_t x = fixed ? *fixed
                       : uint64_t(platform ? platform->nowNanoseconds() : 0) ^
                             (uint64_t(std::hash<std::thread::id>{}(std::this_thread::get_id())) << 1);
    for (uint64_t& word : rt.random) word = splitmix64(x);
    rt.randomSeeded = true;
}

// Uniform in [0, bound) by rejection of the biased low end (bound > 0).
uint64_t below(std::array<uint64_t, 4>& s, uint64_t bound) {
    // This is 2^64 mod bound. For bound 10 it is 6: dropping r = 0 to 5 leaves a multiple of 10
    // values, so each remainder is equally likely.
    uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        uint64_t r = next(s);
        if (r >= threshold) return r % bound;
    }
}

}  // namespace

int64_t RandomUpTo(int64_t max) {
    runtime::Runtime& rt = runtime::state();
    int64_t value = 0;
    // A max of 0 or less gives 0 and neither seeds nor advances the generator.
    if (max > 0) {
        if (!rt.randomSeeded) seed(rt);
        uint64_t bound = uint64_t(max) + 1;  // max < 2^63, so no wrap
        value = int64_t(below(rt.random, bound));
    }
    return runtime::traced(value, "RandomUpTo", max);
}

}  // namespace media
