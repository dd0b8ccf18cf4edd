// The anchors as benchmarks: what a frame-sized pass costs at the least, and what SDL2's own
// software renderer takes for the same scene. Both take the frame's width and height as
// state.range(0) and state.range(1).
#pragma once

#include <benchmark/benchmark.h>

#include "bench/support/scene.h"

namespace bench {

// Runs `b` at the two frame sizes the passes are measured at, 1920 × 1080 and 3840 × 2160 (as
// state.range(0) and state.range(1)), in milliseconds: an anchor and what it anchors are run
// at the same sizes.
void atFrameSizes(benchmark::internal::Benchmark* b);

// memset over a frame of 32-bit pixels: the floor for anything that writes every pixel. Hot: the
// same frame every time, in the caches as far as it fits. Cold: frames in turn from a pool far
// larger than the caches, so that each starts out in memory.
void memsetFrame(benchmark::State& state);
void memsetColdFrame(benchmark::State& state);

// The scene's passes, one per iteration, drawn by SDL_CreateSoftwareRenderer on a frame-sized
// surface (the clear and SDL_RenderCopyExF per draw, flushed so that every pixel is written).
void softwarePass(benchmark::State& state, const Scene& scene);

}  // namespace bench
