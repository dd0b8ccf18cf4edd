#include "bench/support/card_inputs.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>

#include "tools/assets/carol.h"
#include "tools/assets/file_bytes.h"

namespace bench {

namespace fs = std::filesystem;
using tools::assets::Bytes;

const fs::path& cardInputs() {
    static const fs::path dir = [] {
        const fs::path made = fs::temp_directory_path() / ("bench-card-" + std::to_string(getpid()));
        fs::create_directories(made);
        return made;
    }();
    return dir;
}

namespace {

// Rows and columns of a photo of `megapixels` at the 3:2 of a camera (24) or the 4:3 of a phone.
std::pair<int, int> photoSize(int64_t megapixels) {
    return megapixels == 24 ? std::pair{6000, 4000} : std::pair{4000, 3000};
}

}  // namespace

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
    const fs::path path = cardInputs() / ("photo-" + std::to_string(megapixels) + ".jpg");
    gdk_pixbuf_save(pixbuf, path.c_str(), "jpeg", nullptr, "quality", "92", nullptr);
    g_object_unref(pixbuf);
    return made[megapixels] = path;
}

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
        const fs::path made = cardInputs() / "tune.mod";
        tools::assets::writeFileBytes(made, module());
        return made;
    }();
    return path;
}

void removeCardInputs() {
    std::error_code ignored;
    fs::remove_all(cardInputs(), ignored);
}

}  // namespace bench
