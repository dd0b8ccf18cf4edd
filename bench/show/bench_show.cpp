// One pass of the show (clear, background, 512 flakes, caption) through the real greeting steps:
// on the headless machine (the CPU reference rasterizer) and, when a display is there, on the
// SDL platform's GPU path, where the figure is the CPU time spent submitting the pass.
//   bench_show                                   the CPU reference at 1920x1080 and 3840x2160
//   XVFB_SCREEN=1920x1080x24 tests/harness/with-xvfb bench_show --benchmark_filter=Gpu
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "assets/data_area.h"
#include "demo/globals.h"
#include "demo/steps.h"
#include "media/media.h"
#include "media/platform/headless/headless_platform.h"
#include "media/platform/sdl/sdl_platform.h"
#include "media/setup.h"

namespace {

// Prepares the show on the installed machine, as the start-up does, without sound.
bool prepare(int64_t width, int64_t height) {
    greeting::ZeroGlobals();
    media::InstallDataArea(assets::DataArea());
    media::StartMediaRuntime();
    media::DesktopMode mode = media::QueryDesktopMode(0);
    greeting::ScreenWidth = width ? width : mode.width;
    greeting::ScreenHeight = height ? height : mode.height;
    if (!media::StartSpriteEngine() ||
        !media::OpenFullScreen(greeting::ScreenWidth, greeting::ScreenHeight, mode.depth, u"bench", 0))
        return false;
    greeting::LoadAssets();
    greeting::MakeTextSprites();
    greeting::SeedSnowField();
    return true;
}

void pass() {
    media::ClearFrame(0);
    greeting::FrameCount = greeting::FrameCount + 1;
    greeting::DrawBackground();
    greeting::SnowPass();
    greeting::DrawCaption();
}

void CpuReferencePass(benchmark::State& state) {
    media::headless::Machine machine;
    machine.displays = {{state.range(0), state.range(1), 32}};
    media::InstallPlatform(std::make_unique<media::headless::HeadlessPlatform>(machine));
    if (!prepare(0, 0)) state.SkipWithError("no display");
    for (auto _ : state) pass();
    state.counters["passes_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    media::CloseMediaRuntime();
}
BENCHMARK(CpuReferencePass)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// CPU time of submitting a pass to the GPU; the present (which hands the batch to the driver and
// waits for it) is outside the measurement.
void GpuSubmission(benchmark::State& state) {
    media::InstallPlatform(media::MakeSdlPlatform());
    if (!prepare(0, 0)) state.SkipWithError("no accelerated display");
    for (auto _ : state) {
        pass();
        state.PauseTiming();
        media::PresentFrame();
        state.ResumeTiming();
    }
    media::CloseMediaRuntime();
}

}  // namespace

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) benchmark::RegisterBenchmark("GpuSubmission", GpuSubmission)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
