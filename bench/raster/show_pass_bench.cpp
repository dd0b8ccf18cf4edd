// One synthetic show pass drawn by the CPU rasterizer: clear, the 800 x 600 picture, 512 turned
// and pulsing flakes spread as the snow spreads them, and the 256 x 80 caption.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "media/raster/raster.h"

namespace {

using media::raster::Canvas;
using media::raster::ConstCanvas;
using media::raster::Pixel;
using media::raster::Placement;

constexpr int kFlakes = 512;
constexpr int kFrames = 16;  // distinct snow states cycled through, so no one layout is measured

struct Image {
    int64_t width = 0, height = 0;
    std::vector<Pixel> pixels;
    ConstCanvas canvas() const { return {pixels.data(), width, height}; }
};

// A white six-armed star with soft edges, about a quarter of its pixels visible.
Image flakeSprite(int variant) {
    Image image{32, 32, std::vector<Pixel>(32 * 32)};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double dx = x + 0.5 - 16.0, dy = y + 0.5 - 16.0;
            const double radius = std::hypot(dx, dy);
            const double phase = std::fmod(std::atan2(dy, dx) + 0.2 * variant + 2 * M_PI, M_PI / 3);
            const double offArm = radius * std::sin(std::min(phase, M_PI / 3 - phase));
            const double alpha = radius > 14.0 ? 0.0 : std::clamp(2.0 - offArm, 0.0, 1.0);
            image.pixels[y * 32 + x] = alpha > 0 ? 0x00FFFFFFu | static_cast<Pixel>(alpha * 255) << 24 : 0;
        }
    }
    return image;
}

// Red strokes on a transparent ground, like a rendered caption.
Image captionSprite() {
    Image image{256, 80, std::vector<Pixel>(256 * 80, 0)};
    for (int y = 18; y < 66; ++y) {
        for (int x = 8; x < 248; ++x) {
            if (x % 9 < 3 || (y % 24 < 4 && x % 40 < 30)) image.pixels[y * 256 + x] = 0xFF0000FFu;
        }
    }
    return image;
}

Image pictureSprite() {
    Image image{800, 600, std::vector<Pixel>(800 * 600)};
    for (int64_t i = 0; i < 800 * 600; ++i) image.pixels[i] = static_cast<Pixel>(i * 2654435761u) | 0xFF000000u;
    return image;
}

struct FlakeDraw {
    int sprite;
    Placement where;
    int64_t intensity;
};

// The snow's layout after `frame` frames: flake i uses sprite i mod 5, the flakes of sprite 0
// pulse between 2 and 30 pixels, the others stay 32; all turn, sway and fall.
std::vector<FlakeDraw> snowAt(int64_t width, int64_t height, int64_t frame, std::mt19937_64& random) {
    std::vector<FlakeDraw> draws;
    for (int i = 0; i < kFlakes; ++i) {
        const double restX = static_cast<double>(random() % (width + 257)) - 256.0;
        const double depth = static_cast<double>(random() % 161) / 10.0;
        const double y = static_cast<double>(random() % (height + 32)) - 32.0;
        const auto size = static_cast<int64_t>(std::nearbyint(std::sin(frame / (depth * 5 + 50)) * 14 + 16));
        const auto degrees = static_cast<float>(std::sin((i + frame) / 100.0) * 360.0);
        const int64_t side = i % 5 == 0 ? size : 32;
        const auto x = static_cast<int64_t>(std::nearbyint(restX + std::sin(frame / (depth * 10 + 80)) * 256));
        draws.push_back({i % 5, {x, static_cast<int64_t>(y), side, side, static_cast<float>(M_PI * degrees / 180)},
                         size * 4 + 128});
    }
    return draws;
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

void showPass(benchmark::State& state) {
    const int64_t width = state.range(0), height = state.range(1);
    std::vector<Pixel> pixels(width * height);
    const Canvas frame{pixels.data(), width, height};
    std::vector<Image> flakes;
    for (int v = 0; v < 5; ++v) flakes.push_back(flakeSprite(v));
    const Image caption = captionSprite();
    const Image picture = pictureSprite();
    std::mt19937_64 random(2026);
    std::vector<std::vector<FlakeDraw>> frames;
    int64_t blendedPixels = 0;
    for (int f = 0; f < kFrames; ++f) {
        frames.push_back(snowAt(width, height, 1 + f * 97, random));
        for (const FlakeDraw& d : frames.back()) blendedPixels += coveredPixels(pixels, width, height, d.where);
    }
    const Placement captionAt{width / 2 - 400, height / 2 + 220, 256, 80, 0.0f};
    blendedPixels += kFrames * coveredPixels(pixels, width, height, captionAt);

    int64_t passes = 0;
    for (auto _ : state) {
        media::raster::fillBox(frame, 0, 0, width, height, 0xFF000000u, media::raster::DrawMode::Overwrite);
        media::raster::drawSprite(frame, picture.canvas(), {width / 2 - 400, height / 2 - 300, 800, 600, 0.0f}, false,
                                  255);
        for (const FlakeDraw& d : frames[passes % kFrames]) {
            media::raster::drawSprite(frame, flakes[d.sprite].canvas(), d.where, true, d.intensity);
        }
        media::raster::drawSprite(frame, caption.canvas(), captionAt, true, 255);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
        ++passes;
    }
    const double perPass = static_cast<double>(blendedPixels) / kFrames;
    state.counters["blended_px_per_pass"] = perPass;
    state.counters["blended_px_per_s"] = benchmark::Counter(perPass * static_cast<double>(passes),
                                                            benchmark::Counter::kIsRate);
}

BENCHMARK(showPass)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

}  // namespace
