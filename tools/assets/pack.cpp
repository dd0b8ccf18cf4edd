// pack-assets PICTURE MODULE OUTDIR: LZMA-packs the module, text-packs the picture block and then
// the music block into OUTDIR/data_area.inc, and writes their sizes into OUTDIR/asset_sizes.h.
#include <cstdio>

#include "greeting/block_strings.h"
#include "tools/assets/data_area_writer.h"
#include "tools/assets/file_bytes.h"
#include "tools/assets/lzma_pack.h"

namespace {

constexpr size_t kBlockBufferBytes = 20000;  // the reader rebuilds each block into this many bytes
constexpr uint8_t kFiller = 0;

// Bytes a block rebuilds to: whole groups of three.
size_t rebuiltBytes(size_t size) { return (size + 2) / 3 * 3; }

}  // namespace

int main(int argc, char** argv) {
    using namespace tools::assets;
    if (argc != 4) {
        std::fprintf(stderr, "usage: pack-assets PICTURE MODULE OUTDIR\n");
        return 2;
    }
    const std::optional<Bytes> picture = readFileBytes(argv[1]);
    const std::optional<Bytes> module = readFileBytes(argv[2]);
    if (!picture || !module || picture->empty()) {
        std::fprintf(stderr, "pack-assets: cannot read the picture or the module\n");
        return 1;
    }
    const std::optional<Bytes> packed = packLzma(*module);
    if (!packed || unpackLzma(*packed, module->size()) != *module) {
        std::fprintf(stderr, "pack-assets: the module does not pack and unpack back\n");
        return 1;
    }
    if (rebuiltBytes(picture->size()) > kBlockBufferBytes || rebuiltBytes(packed->size()) > kBlockBufferBytes ||
        module->size() > kBlockBufferBytes) {
        std::fprintf(stderr, "pack-assets: a block does not fit the %zu-byte buffer\n", kBlockBufferBytes);
        return 1;
    }

    std::vector<std::u16string> strings = greeting::packBlockStrings(*picture, kFiller);
    const std::vector<std::u16string> music = greeting::packBlockStrings(*packed, kFiller);
    DataAreaLayout layout;
    layout.blockBytes = int64_t(kBlockBufferBytes);
    layout.pictureStrings = int64_t(strings.size());
    layout.musicStrings = int64_t(music.size());
    layout.pictureSize = int64_t(picture->size());
    layout.packedModuleSize = int64_t(packed->size());
    layout.moduleSize = int64_t(module->size());
    strings.insert(strings.end(), music.begin(), music.end());

    const std::string dir = argv[3];
    if (!writeFileText(dir + "/data_area.inc", dataAreaInclude(strings)) ||
        !writeFileText(dir + "/asset_sizes.h", assetSizesHeader(layout))) {
        std::fprintf(stderr, "pack-assets: cannot write into %s\n", dir.c_str());
        return 1;
    }
    std::printf("picture %lld bytes in %lld strings; module %lld bytes, packed %lld in %lld strings\n",
                static_cast<long long>(layout.pictureSize), static_cast<long long>(layout.pictureStrings),
                static_cast<long long>(layout.moduleSize), static_cast<long long>(layout.packedModuleSize),
                static_cast<long long>(layout.musicStrings));
    return 0;
}
