// The pixel loops' version as a benchmark argument: 0 plain, 1 AVX2, 2 AVX-512.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

// Forces the version that `version` names while it lives, and labels the run with its name;
// where the processor lacks it, the benchmark is skipped saying so, and ok() is false. The
// widest version the processor has is restored after.
class ForcedLoops {
public:
    ForcedLoops(benchmark::State& state, int64_t version);
    ~ForcedLoops();
    ForcedLoops(const ForcedLoops&) = delete;
    ForcedLoops& operator=(const ForcedLoops&) = delete;

    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// Runs `b` for each of the three versions, as its last argument, after the frame sizes of
// atFrameSizes.
void atFrameSizesWithLoops(benchmark::internal::Benchmark* b);

}  // namespace bench
