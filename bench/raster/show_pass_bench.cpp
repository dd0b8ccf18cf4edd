// One synthetic show pass drawn by the CPU rasterizer: clear, the 800 x 600 picture, 512 turned
// and pulsing flakes spread as the snow spreads them, and the 256 x 80 caption; beside it the
// same scene drawn by SDL2's software renderer and a memset of the frame, its anchors:
//   taskset -c 3 bench_raster --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/support/anchors.h"
#include "bench/support/loops.h"
#include "bench/support/ratios.h"
#include "bench/support/scene.h"
#include "media/raster/raster.h"
#include "media/raster/redraw_clear.h"

namespace {

using bench::Scene;
using bench::SceneDraw;
using bench::SceneSprite;
using media::raster::Canvas;
using media::raster::Pixel;
using media::raster::Placement;

constexpr int kFlakes = 512;
constexpr int kFrames = 16;  // distinct snow states cycled through, so no one layout is measured

// A white six-armed star with soft edges, about a quarter of its pixels visible.
SceneSprite flakeSprite(int variant) {
    SceneSprite image{32, 32, std::vector<Pixel>(32 * 32)};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double dx = x + 0.5 - 16.0, dy = y + 0.5 - 16.0;
            const double radius = std::hypot(dx, dy);
            const double phase = std::fmod(std::atan2(dy, dx) + 0.2 * variant + 2 * M_PI, M_PI / 3);
            const double offArm = radius * std::sin(std::min(phase, M_PI / 3 - phase));
            const double alpha = radius > 14.0 ? 0.0 : std::clamp(2.0 - offArm, 0.0, 1.0);
            image.pixels[y * 32 + x] = alpha > 0 ? 0x00FFFFFFu | Pixel(alpha * 255) << 24 : 0;
        }
    }
    return image;
}

// Red strokes on a transparent ground, like a rendered caption.
SceneSprite captionSprite() {
    SceneSprite image{256, 80, std::vector<Pixel>(256 * 80, 0)};
    for (int y = 18; y < 66; ++y) {
        for (int x = 8; x < 248; ++x) {
            if (x % 9 < 3 || (y % 24 < 4 && x % 40 < 30)) image.pixels[y * 256 + x] = 0xFF0000FFu;
        }
    }
    return image;
}

SceneSprite pictureSprite() {
    SceneSprite image{800, 600, std::vector<Pixel>(800 * 600)};
    for (int64_t i = 0; i < 800 * 600; ++i) image.pixels[i] = Pixel(i * 2654435761u) | 0xFF000000u;
    return image;
}

constexpr size_t kCaption = 5, kPicture = 6;

// The snow's layout after `frame` frames: flake i uses sprite i mod 5, the flakes of sprite 0
// pulse between 2 and 30 pixels, the others stay 32; all turn, sway and fall.
void addSnow(std::vector<SceneDraw>& draws, int64_t width, int64_t height, int64_t frame, std::mt19937_64& random,
             int64_t flakes) {
    for (int i = 0; i < flakes; ++i) {
        const double restX = double(random() % (width + 257)) - 256.0;
        const double depth = double(random() % 161) / 10.0;
        const double y = double(random() % (height + 32)) - 32.0;
        const auto size = int64_t(std::nearbyint(std::sin(frame / (depth * 5 + 50)) * 14 + 16));
        const auto degrees = float(std::sin((i + frame) / 100.0) * 360.0);
        const int64_t side = i % 5 == 0 ? size : 32;
        const auto x = int64_t(std::nearbyint(restX + std::sin(frame / (depth * 10 + 80)) * 256));
        draws.push_back(
            {size_t(i % 5), {x, int64_t(y), side, side, float(M_PI * degrees / 180)}, true, size * 4 + 128});
    }
}

// kFrames passes: the picture in the middle, the snow, the caption at the picture's bottom left.
Scene showScene(int64_t width, int64_t height, int64_t flakes = kFlakes) {
    Scene scene{0xFF000000u, {}, {}};
    for (int v = 0; v < 5; ++v) scene.sprites.push_back(flakeSprite(v));
    scene.sprites.push_back(captionSprite());
    scene.sprites.push_back(pictureSprite());
    std::mt19937_64 random(2026);
    for (int f = 0; f < kFrames; ++f) {
        std::vector<SceneDraw> pass{{kPicture, {width / 2 - 400, height / 2 - 300, 800, 600, 0.0f}, false, 255}};
        addSnow(pass, width, height, 1 + f * 97, random, flakes);
        pass.push_back({kCaption, {width / 2 - 400, height / 2 + 220, 256, 80, 0.0f}, true, 255});
        scene.passes.push_back(std::move(pass));
    }
    return scene;
}

// Frame pixels that a blended draw covers: drawing an opaque white sprite onto the black
// scratch frame marks them. Only the box the turned rectangle can reach is scanned and cleared.
int64_t coveredPixels(std::vector<Pixel>& scratch, int64_t width, int64_t height, const Placement& where) {
    const std::vector<Pixel> white(32 * 32, 0xFFFFFFFFu);
    media::raster::drawSprite({scratch.data(), width, height}, {white.data(), 32, 32}, where, true, 255);
    const int64_t reach = where.width + where.height;
    int64_t count = 0;
    for (int64_t y = std::max<int64_t>(0, where.y - reach); y < std::min(height, where.y + reach); ++y) {
        for (int64_t x = std::max<int64_t>(0, where.x - reach); x < std::min(width, where.x + reach); ++x) {
            count += scratch[y * width + x] != 0;
            scratch[y * width + x] = 0;
        }
    }
    return count;
}

void passOf(benchmark::State& state, int64_t flakes) {
    const int64_t width = state.range(0), height = state.range(1);
    std::vector<Pixel> pixels(width * height);
    const Canvas frame{pixels.data(), width, height};
    const Scene scene = showScene(width, height, flakes);
    int64_t blendedPixels = 0;
    for (const std::vector<SceneDraw>& pass : scene.passes) {
        for (const SceneDraw& d : pass) {
            if (d.blended) blendedPixels += coveredPixels(pixels, width, height, d.at);
        }
    }

    // The sprites' visible boxes are found once, as the headless display keeps them.
    std::vector<media::raster::TexelBox> visible;
    for (const SceneSprite& sprite : scene.sprites) {
        visible.push_back(media::raster::visibleBox({sprite.pixels.data(), sprite.width, sprite.height}));
    }
    media::raster::RedrawClear clear;
    int64_t passes = 0;
    for (auto _ : state) {
        clear.clear(frame, scene.clearColour);
        for (const SceneDraw& d : scene.passes[passes % kFrames]) {
            const SceneSprite& sprite = scene.sprites[d.sprite];
            const media::raster::ConstCanvas pixels{sprite.pixels.data(), sprite.width, sprite.height};
            // The scene's sprites never change: their numbers name their pixels.
            const media::raster::NextDraw next{media::raster::coveredBox(frame, pixels, d.at, d.blended), d.sprite + 1,
                                               pixels, d.at.x, d.at.y};
            if (clear.beforeDraw(frame, next)) continue;
            clear.drawn(
                media::raster::drawSprite(frame, pixels, visible[d.sprite], d.at, d.blended, uint32_t(d.intensity)));
        }
        clear.settle(frame);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
        ++passes;
    }
    const double perPass = double(blendedPixels) / kFrames;
    state.counters["blended_px_per_pass"] = perPass;
    state.counters["blended_px_per_s"] = benchmark::Counter(perPass * double(passes), benchmark::Counter::kIsRate);
}

// The snow's pixel loops alone: the flakes of one pass turned and blended into a frame small
// enough to stay in the nearer caches, so that what is measured is the loops' own cost; the
// counter is the time per frame pixel that a flake covers. The argument picks the loops' version
// (0 plain, 1 AVX2, 2 AVX-512).
void flakesInCache(benchmark::State& state) {
    const bench::ForcedLoops loops(state, state.range(0));
    if (!loops.ok()) return;
    constexpr int64_t kSide = 192;
    std::vector<Pixel> pixels(kSide * kSide, 0xFF000000u);
    const Canvas frame{pixels.data(), kSide, kSide};
    std::vector<SceneSprite> flakes;
    for (int v = 0; v < 5; ++v) flakes.push_back(flakeSprite(v));
    std::vector<media::raster::TexelBox> visible;
    for (const SceneSprite& f : flakes) visible.push_back(media::raster::visibleBox({f.pixels.data(), 32, 32}));
    std::vector<SceneDraw> draws;
    for (int i = 0; i < kFlakes; ++i) {
        draws.push_back(
            {size_t(i % 5), {(i * 37) % (kSide - 32), (i * 53) % (kSide - 32), 32, 32, float(i) * 0.37f}, true, 200});
    }
    int64_t covered = 0;
    for (const SceneDraw& d : draws) covered += coveredPixels(pixels, kSide, kSide, d.at);
    for (auto _ : state) {
        for (const SceneDraw& d : draws) {
            const SceneSprite& f = flakes[d.sprite];
            media::raster::drawSprite(frame, {f.pixels.data(), 32, 32}, visible[d.sprite], d.at, true, 200);
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["covered_px"] = double(covered);
    state.counters["s_per_covered_px"] = benchmark::Counter(double(covered * state.iterations()),
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void showPass(benchmark::State& state) { passOf(state, kFlakes); }

// The same pass with state.range(2) flakes: what a flake costs as there are more of them.
void snowPass(benchmark::State& state) { passOf(state, state.range(2)); }

void softwarePass(benchmark::State& state) { bench::softwarePass(state, showScene(state.range(0), state.range(1))); }

BENCHMARK(showPass)->Apply(bench::atFrameSizes);
BENCHMARK(snowPass)
    ->ArgsProduct({{1920}, {1080}, {0, 512, 1024, 2048, 4096}})
    ->ArgsProduct({{3840}, {2160}, {0, 512, 4096}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(flakesInCache)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(softwarePass)->Apply(bench::atFrameSizes);
BENCHMARK(bench::memsetFrame)->Name("memsetFrame")->Apply(bench::atFrameSizes);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv, {{"showPass", "softwarePass"}, {"showPass", "memsetFrame"}},
                                {{"snowPass", "1920/1080", 512, 4096}, {"snowPass", "3840/2160", 512, 4096}});
}
