// Writes the fuzzing seeds from the test fixtures: write_seeds DIR makes DIR/picture/ and DIR/lzma/.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/image/bmp_builder.h"
#include "tests/image/j2k_encoder.h"
#include "tests/unpack/lzma_packer.h"

namespace tests::fuzz {
namespace {

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> pictureSeeds() {
    using image::BmpFields;
    using image::packRows;
    const auto pattern = [](int x, int y) { return static_cast<uint32_t>(x * 5 + y * 3); };
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    seeds.emplace_back("bmp24", image::sampleBmp24());
    for (uint16_t bits : {1, 4, 8}) {
        BmpFields f;
        f.width = 5;
        f.height = 3;
        f.bitsPerPixel = bits;
        f.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
        f.pixels = packRows(5, 3, bits, [&](int x, int y) { return pattern(x, y) % 4; });
        seeds.emplace_back("bmp" + std::to_string(bits), image::buildBmp(f));
    }
    BmpFields rle;
    rle.width = 7;
    rle.height = 4;
    rle.bitsPerPixel = 8;
    rle.compression = 1;
    rle.palette = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF};
    rle.pixels = {3, 1, 0, 3, 2, 3, 1, 0, 1, 2, 0, 0, 0, 2, 2, 1, 2, 3, 0, 0, 0, 4, 0, 1, 2, 3, 0, 1};
    seeds.emplace_back("bmp8-rle", image::buildBmp(rle));
    BmpFields word;
    word.width = 3;
    word.height = 2;
    word.bitsPerPixel = 16;
    word.compression = 3;
    word.masks = {0xF800, 0x07E0, 0x001F};
    word.pixels = packRows(3, 2, 16, [&](int x, int y) { return pattern(x, y) * 2111; });
    seeds.emplace_back("bmp16-565", image::buildBmp(word));
    seeds.emplace_back("j2k-rgb", image::sampleJ2k());
    return seeds;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> lzmaSeeds() {
    const auto data = unpack::sampleData();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    for (size_t size : {size_t{300}, size_t{2000}}) {
        const std::vector<uint8_t> part(data.begin(), data.begin() + static_cast<long>(size));
        for (auto marker : {unpack::EndMarker::Omitted, unpack::EndMarker::Written}) {
            std::vector<uint8_t> seed = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8)};
            const auto packed = unpack::packLzma(part, marker, 4096);
            seed.insert(seed.end(), packed.begin(), packed.end());
            seeds.emplace_back(
                "lzma" + std::to_string(size) + (marker == unpack::EndMarker::Written ? "-marker" : ""), seed);
        }
    }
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
        {"picture", tests::fuzz::pictureSeeds()}, {"lzma", tests::fuzz::lzmaSeeds()}};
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
