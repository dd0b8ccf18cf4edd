// Making a card, against GdkPixbuf decoding the same JPEG alone: from a 24-megapixel camera photo
// and from a 12-megapixel phone photo (state.range(0) megapixels), each with a 200 KB module and
// two captions. Run on one core, as the goal is stated:
//   taskset -c 2 build/bench/card/bench_card --benchmark_repetitions=5
// The inputs are made when the benchmark starts, in a folder of the system's temporary one: a
// photo-like picture (gradients, soft blobs of colour, fine detail and sensor noise) saved by
// GdkPixbuf's JPEG saver at quality 92, and the show's carol with more instruments, to 200 KB.
#include <benchmark/benchmark.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "bench/support/ratios.h"
#include "tools/assets/carol.h"
#include "tools/assets/file_bytes.h"
#include "tools/assets/lzma_pack.h"
#include "tools/card/card_making.h"

namespace {

namespace fs = std::filesystem;
using tools::assets::Bytes;

constexpr size_t kModuleBytes = 200 << 10;

const fs::path& inputs() {
    static const fs::path dir = [] {
        const fs::path made = fs::temp_directory_path() / ("bench-card-" + std::to_string(getpid()));
        fs::create_directories(made);
        return made;
    }();
    return dir;
}

// Rows and columns of a photo of `megapixels` at the 3:2 of a camera (24) or the 4:3 of a phone.
std::pair<int, int> photoSize(int64_t megapixels) {
    return megapixels == 24 ? std::pair{6000, 4000} : std::pair{4000, 3000};
}

// A picture that codes as a photo does: a sky-like gradient, soft blobs of colour, fine texture
// and noise, so that neither the JPEG nor the card's coder finds it flat.
fs::path photo(int64_t megapixels) {
    static std::map<int64_t, fs::path> made;
    if (made.count(megapixels)) return made[megapixels];
    const auto [width, height] = photoSize(megapixels);
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    std::mt19937 random{uint32_t(megapixels)};
    std::normal_distribution<float> noise(0.0f, 8.0f);
    struct Blob {
        float x, y, radius, r, g, b;
    };
    std::vector<Blob> blobs;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 24; ++i)
        blobs.push_back({unit(random) * float(width), unit(random) * float(height),
                         (0.05f + 0.2f * unit(random)) * float(width), unit(random) * 160 - 80, unit(random) * 160 - 80,
                         unit(random) * 160 - 80});
    // A blob's weight, exp(-(dx² + dy²) / r²), is its weight across times its weight down.
    std::vector<float> across(blobs.size() * size_t(width));
    for (size_t i = 0; i < blobs.size(); ++i)
        for (int x = 0; x < width; ++x)
            across[i * size_t(width) + size_t(x)] =
                std::exp(-std::pow((float(x) - blobs[i].x) / blobs[i].radius, 2.0f));
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guint8* pixels = gdk_pixbuf_get_pixels(pixbuf);
    std::vector<float> down(blobs.size());
    for (int y = 0; y < height; ++y) {
        guint8* row = pixels + int64_t(y) * stride;
        for (size_t i = 0; i < blobs.size(); ++i)
            down[i] = std::exp(-std::pow((float(y) - blobs[i].y) / blobs[i].radius, 2.0f));
        for (int x = 0; x < width; ++x) {
            const float fy = float(y) / float(height), fx = float(x) / float(width);
            float c[3] = {60 + 120 * fy, 90 + 80 * fy, 200 - 120 * fy};
            for (size_t i = 0; i < blobs.size(); ++i) {
                const Blob& blob = blobs[i];
                const float weight = across[i * size_t(width) + size_t(x)] * down[i];
                c[0] += weight * blob.r, c[1] += weight * blob.g, c[2] += weight * blob.b;
            }
            const float texture = 12 * std::sin(float(x) * 0.31f + 7 * fx) * std::sin(float(y) * 0.23f + 5 * fy);
            for (int i = 0; i < 3; ++i)
                row[x * 3 + i] = guint8(std::clamp(c[i] + texture + noise(random), 0.0f, 255.0f));
        }
    }
    const fs::path path = inputs() / ("photo-" + std::to_string(megapixels) + ".jpg");
    gdk_pixbuf_save(pixbuf, path.c_str(), "jpeg", nullptr, "quality", "92", nullptr);
    g_object_unref(pixbuf);
    return made[megapixels] = path;
}

// The show's carol with instruments added until it is kModuleBytes: decaying tones with their
// overtones and a breath of noise, as sampled instruments sound.
const Bytes& module() {
    static const Bytes bytes = [] {
        tools::assets::Module carol = tools::assets::makeCarol();
        std::mt19937 random{5};
        std::normal_distribution<float> breath(0.0f, 2.0f);
        size_t size = tools::assets::writeModFile(carol).size();
        for (int n = 0; size < kModuleBytes && carol.samples.size() < 31; ++n) {
            tools::assets::ModSample sample{"added " + std::to_string(n), {}, 64, 0, 0};
            const size_t length = std::min<size_t>(40000, (kModuleBytes - size + 1) & ~size_t{1});
            for (size_t i = 0; i < length; ++i) {
                const float t = float(i) / 8363.0f, decay = std::exp(-3.0f * t);
                const float tone = std::sin(6.2832f * (110.0f + 20 * float(n)) * t) +
                                   0.4f * std::sin(6.2832f * (220.0f + 40 * float(n)) * t);
                sample.data.push_back(int8_t(std::clamp(80 * decay * tone + breath(random), -128.0f, 127.0f)));
            }
            carol.samples.push_back(sample);
            size = tools::assets::writeModFile(carol).size();
        }
        return tools::assets::writeModFile(carol);
    }();
    return bytes;
}

fs::path moduleFile() {
    static const fs::path path = [] {
        const fs::path made = inputs() / "tune.mod";
        tools::assets::writeFileBytes(made, module());
        return made;
    }();
    return path;
}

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
    std::error_code ignored;
    fs::remove_all(inputs(), ignored);
    return status;
}
