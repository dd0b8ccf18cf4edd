#include "bench/support/loops.h"

#include <string>

#include "media/raster/pixel_loops.h"

namespace bench {

using media::raster::detail::PixelLoops;

ForcedLoops::ForcedLoops(benchmark::State& state, int64_t version) {
    const auto wanted = PixelLoops(version);
    const std::string name = media::raster::detail::pixelLoopsName(wanted);
    ok_ = media::raster::detail::choosePixelLoops(wanted) == wanted;
    if (ok_) {
        state.SetLabel(name + " loops");
    } else {
        state.SkipWithError(("the processor lacks the " + name + " loops").c_str());
    }
}

ForcedLoops::~ForcedLoops() { media::raster::detail::choosePixelLoops(PixelLoops::Avx512); }

void atFrameSizesWithLoops(benchmark::internal::Benchmark* b) {
    for (const int64_t loops : {0, 1, 2}) b->Args({1920, 1080, loops})->Args({3840, 2160, loops});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace bench
