// Making a card, against GdkPixbuf decoding the same JPEG alone: from a 24-megapixel camera photo
// and from a 12-megapixel phone photo (state.range(0) megapixels), each with a 200 KB module and
// two captions. Run on one core, as the goal is stated:
//   taskset -c 2 build/bench/card/bench_card --benchmark_repetitions=5
// The inputs are made when the benchmark starts (bench/support/card_inputs.h).
#include <benchmark/benchmark.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <filesystem>
#include <string>

#include "bench/support/card_inputs.h"
#include "bench/support/ratios.h"
#include "tools/assets/lzma_pack.h"
#include "tools/card/card_making.h"

namespace {

namespace fs = std::filesystem;
using tools::assets::Bytes;

using bench::module;
using bench::moduleFile;
using bench::photo;

// The anchor: GdkPixbuf decoding the photo's file, as any program showing it would.
void decodeJpeg(benchmark::State& state) {
    const fs::path file = photo(state.range(0));
    for (auto _ : state) {
        GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(file.c_str(), nullptr);
        if (!pixbuf) state.SkipWithError("GdkPixbuf does not read the photo");
        benchmark::DoNotOptimize(pixbuf);
        if (pixbuf) g_object_unref(pixbuf);
    }
    state.counters["jpeg_bytes"] = double(fs::file_size(file));
}

// The whole card, from the files to its bytes (everything but putting them on the disk).
void makeCard(benchmark::State& state) {
    const tools::card::CardRequest request{
        photo(state.range(0)).string(), moduleFile().string(), {"Frohe", "Weihnachten!"}};
    size_t cardBytes = 0, pictureBytes = 0, tuneBytes = 0;
    for (auto _ : state) {
        std::string why;
        const std::optional<media::card::Card> card = tools::card::makeCard(request, why);
        if (!card) {
            state.SkipWithError(why.c_str());
            break;
        }
        cardBytes = media::card::writeCard(*card).size();
        pictureBytes = card->picture.size();
        tuneBytes = card->packedTune.size();
    }
    state.counters["card_bytes"] = double(cardBytes);
    state.counters["picture_bytes"] = double(pictureBytes);
    state.counters["packed_tune_bytes"] = double(tuneBytes);
    state.counters["module_bytes"] = double(module().size());
}

// The card's one-pass packing of the module, against the asset packer's search of every setting.
template <std::optional<Bytes> (*pack)(const Bytes&)>
void packModule(benchmark::State& state) {
    size_t packed = 0;
    for (auto _ : state) packed = pack(module())->size();
    state.counters["packed_bytes"] = double(packed);
}

BENCHMARK(decodeJpeg)->Arg(24)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(makeCard)->Arg(24)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(packModule<tools::assets::packLzmaOnce>)->Name("packLzmaOnce")->Unit(benchmark::kMillisecond);
BENCHMARK(packModule<tools::assets::packLzma>)->Name("packLzma")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    const int status = bench::runWithRatios(argc, argv, {{"makeCard", "decodeJpeg"}, {"packLzmaOnce", "packLzma"}});
    bench::removeCardInputs();
    return status;
}
