// Writes the fuzzing seeds from the test fixtures: write_seeds DIR makes DIR/picture/, DIR/lzma/,
// DIR/module/ and DIR/card/, every picture seed one the decoders accept; the module seeds are a
// module of every format the player is offered, which it loads, and one of every format refused;
// the card seeds are cards made with the card's writer from real parts, each one the reader takes.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "media/card/card.h"
#include "media/image/picture.h"
#include "media/music/player.h"
#include "tests/card/card_files.h"
#include "tests/image/bmp_builder.h"
#include "tests/image/hostile_codestreams.h"
#include "tests/image/j2k_encoder.h"
#include "tests/music/module_files.h"
#include "tests/unpack/lzma_packer.h"

namespace tests::fuzz {

// The name every hostile codestream's seed starts with.
inline const std::string kHostile = "hostile-";

namespace {

// True only if every byte reached the file. An existing file is replaced.
bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; its result counts
    // too, because buffered bytes may fail only when they are flushed.
    return std::fclose(file) == 0 && ok;
}

// A BMP's fields with its pixels packed from `value`, for the seeds below.
image::BmpFields bmpFields(int width, int height, uint16_t bits, uint32_t compression, uint32_t infoHeaderSize,
                           const std::function<uint32_t(int, int)>& value) {
    // Header and pixel rows come from the same width, height and depth, so they agree with each
    // other. Palette and masks are left to the caller.
    image::BmpFields f;
    f.width = width;
    f.height = height;
    f.bitsPerPixel = bits;
    f.compression = compression;
    f.infoHeaderSize = infoHeaderSize;
    f.pixels = image::packRows(width, height, bits, value);
    return f;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> pictureSeeds() {
    using image::buildBmp;
    const auto pattern = [](int x, int y) { return static_cast<uint32_t>(x * 5 + y * 3); };
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    seeds.emplace_back("bmp24", image::sampleBmp24());
    for (uint16_t bits : {1, 4, 8}) {
        auto f = bmpFields(5, 3, bits, 0, 40, [&](int x, int y) { return pattern(x, y) % 4; });
        f.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
        f.coloursUsed = 4;
        seeds.emplace_back("bmp" + std::to_string(bits), buildBmp(f));
    }
    auto rle = bmpFields(7, 4, 8, 1, 40, pattern);
    rle.palette = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF};
    rle.coloursUsed = 4;
    // Runs, a literal run, a move, and a run into the padding of a row.
    rle.pixels = {3, 1, 0, 3, 2, 3, 1, 0, 1, 2, 0, 0, 0, 2, 2, 1, 8, 3, 0, 0, 0, 4, 0, 1, 2, 3, 0, 1};
    seeds.emplace_back("bmp8-rle", buildBmp(rle));
    auto word = bmpFields(3, 2, 16, 3, 40, [&](int x, int y) { return pattern(x, y) * 2111; });
    word.masks = {0xF800, 0x07E0, 0x001F};
    seeds.emplace_back("bmp16-565", buildBmp(word));
    word.masks.clear();  // bit fields without masks: 5-6-5
    seeds.emplace_back("bmp16-no-masks", buildBmp(word));
    auto quad = bmpFields(3, 2, 32, 3, 124, [&](int x, int y) { return pattern(x, y) * 65793; });
    quad.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    seeds.emplace_back("bmp32-bit-fields", buildBmp(quad));
    seeds.emplace_back("bmp32-os2", buildBmp(bmpFields(3, 2, 32, 0, 64, pattern)));
    seeds.emplace_back("j2k-rgb", image::sampleJ2k());
    std::vector<image::J2kComponent> components(3);
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 9 * 7; ++i) components[c].samples.push_back((i * 29 + c * 70) % 256);
    }
    seeds.emplace_back("j2k-tiles", image::encodeJ2k(9, 7, components, image::J2kFormat::Codestream, 4));
    for (const auto& hostile : image::hostileCodestreams()) seeds.emplace_back(kHostile + hostile.name, hostile.bytes);
    return seeds;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> lzmaSeeds() {
    const auto data = unpack::sampleData();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    for (size_t size : {size_t{300}, size_t{2000}}) {
        // Needs sample data of at least 2000 bytes, the larger of the two sizes.
        const std::vector<uint8_t> part(data.begin(), data.begin() + static_cast<long>(size));
        for (auto marker : {unpack::EndMarker::Omitted, unpack::EndMarker::Written}) {
            // The header the LZMA fuzz target expects, low byte first: 300 is 0x012C and becomes
            // 2C 01. It matches the unpacked size, so the target buffer fits the stream's output.
            std::vector<uint8_t> seed = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8)};
            const auto packed = unpack::packLzma(part, marker, 4096);
            seed.insert(seed.end(), packed.begin(), packed.end());
            // Size and marker both go into the name; otherwise one seed would overwrite another in
            // the folder.
            seeds.emplace_back("lzma" + std::to_string(size) + (marker == unpack::EndMarker::Written ? "-marker" : ""),
                               seed);
        }
    }
    return seeds;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> moduleSeeds() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    for (const auto& file : music::acceptedModules()) seeds.emplace_back(file.name, file.bytes);
    for (const auto& file : music::refusedModules()) seeds.emplace_back("refused-" + file.name, file.bytes);
    return seeds;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> cardSeeds() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    for (const auto& file : card::goodCards()) seeds.emplace_back(file.name, media::card::writeCard(file.card));
    return seeds;
}

}  // namespace
}  // namespace tests::fuzz

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::pair<const char*, std::vector<std::pair<std::string, std::vector<uint8_t>>>> sets[] = {
        {"picture", tests::fuzz::pictureSeeds()},
        {"lzma", tests::fuzz::lzmaSeeds()},
        {"module", tests::fuzz::moduleSeeds()},
        {"card", tests::fuzz::cardSeeds()}};
    // A picture seed the decoders refuse would only start the fuzzer at their first checks; the
    // hostile codestreams, which they refuse for what they hide, start it next to those checks.
    for (const auto& [name, bytes] : sets[0].second) {
        if (name.rfind(tests::fuzz::kHostile, 0) == 0) continue;
        std::string why;
        if (!media::image::decodePicture(bytes.data(), bytes.size(), &why)) {
            std::fprintf(stderr, "seed picture/%s is refused: %s\n", name.c_str(), why.c_str());
            return 1;
        }
    }
    media::music::configurePlayer();
    for (const auto& file : tests::music::acceptedModules()) {
        std::string why;
        if (!media::music::Module::load(file.bytes.data(), file.bytes.size(), &why)) {
            std::fprintf(stderr, "seed module/%s is refused: %s\n", file.name.c_str(), why.c_str());
            return 1;
        }
    }
    for (const auto& [name, bytes] : sets[3].second) {
        if (const auto reading = media::card::readCard(bytes); !reading.ok) {
            std::fprintf(stderr, "seed card/%s is refused: %s\n", name.c_str(), reading.reason.c_str());
            return 1;
        }
    }
    for (const auto& [folder, seeds] : sets) {
        std::filesystem::create_directories(root / folder);
        for (const auto& [name, bytes] : seeds) {
            if (bytes.empty() || !tests::fuzz::writeFile(root / folder / name, bytes)) {
                std::fprintf(stderr, "could not make seed %s/%s\n", folder, name.c_str());
                return 1;
            }
        }
    }
    return 0;
}
