#include "bench/support/anchors.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace bench {

void atFrameSizes(benchmark::internal::Benchmark* b) {
    b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

void memsetFrame(benchmark::State& state) {
    std::vector<uint32_t> frame(size_t(state.range(0) * state.range(1)), 1);
    for (auto _ : state) {
        std::memset(frame.data(), 0, frame.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}

void memsetColdFrame(benchmark::State& state) {
    constexpr size_t kPoolBytes = size_t{512} << 20;
    const auto pixels = size_t(state.range(0) * state.range(1));
    std::vector<std::vector<uint32_t>> frames(std::max<size_t>(2, kPoolBytes / (pixels * sizeof(uint32_t))));
    for (std::vector<uint32_t>& frame : frames) frame.assign(pixels, 1);
    size_t next = 0;
    for (auto _ : state) {
        std::vector<uint32_t>& frame = frames[next++ % frames.size()];
        std::memset(frame.data(), 0, frame.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}

void softwarePass(benchmark::State& state, const Scene& scene) {
    SoftwareFrame frame(int(state.range(0)), int(state.range(1)));
    if (frame.renderer() == nullptr) {
        state.SkipWithError("no software renderer");
        return;
    }
    SdlScene sdl(frame.renderer(), scene);
    if (!sdl.ready()) {
        state.SkipWithError("the scene's textures could not be made");
        return;
    }
    size_t pass = 0;
    for (auto _ : state) {
        sdl.queuePass(pass++);
        SDL_RenderFlush(frame.renderer());
    }
}

}  // namespace bench
