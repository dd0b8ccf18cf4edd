// media-tool: runs the media runtime's decoders on files, for debugging and for comparing them
// with other programs.
//   media-tool picture IN OUT.png   SpriteFromMemory on IN's bytes; the sprite as PNG with its alpha
//   media-tool unpack IN SIZE OUT   UnpackBlock (LZMA) of IN into SIZE bytes; writes what came out
//   media-tool module IN            MusicFromMemory on IN's bytes; says whether it loaded
// Status 0 on success, 1 when the runtime refused the bytes, 2 for bad usage or unreadable files.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/media.h"
#include "media/platform/headless/headless_platform.h"
#include "media/platform/platform.h"
#include "media/setup.h"
#include "tools/png/png_file.h"

namespace {

constexpr int64_t kSprite = 1;

const char kUsage[] =
    "usage: media-tool picture IN OUT.png\n"
    "       media-tool unpack IN SIZE OUT\n"
    "       media-tool module IN\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The bytes copied into a runtime memory block; 0 when the block cannot be had.
int64_t intoBlock(const std::vector<uint8_t>& bytes) {
    int64_t block = media::AllocBlock(int64_t(bytes.size()));
    for (size_t i = 0; block && i < bytes.size(); ++i) media::PutByte(block + int64_t(i), bytes[i]);
    return block;
}

int picture(const std::vector<uint8_t>& bytes, const std::string& out) {
    int64_t block = intoBlock(bytes);
    if (!media::SpriteFromMemory(kSprite, block, int64_t(bytes.size()))) {
        std::fputs("media-tool: no picture the runtime accepts\n", stderr);
        return 1;
    }
    const media::SpriteData* sprite = media::InspectSprite(kSprite);
    if (!tools::writePng(out, sprite->pixels.data(), sprite->width, sprite->height, true)) {
        std::fprintf(stderr, "media-tool: cannot write %s\n", out.c_str());
        return 2;
    }
    return 0;
}

int unpack(const std::vector<uint8_t>& bytes, int64_t size, const std::string& out) {
    int64_t source = intoBlock(bytes);
    int64_t target = media::AllocBlock(size);
    int64_t written = media::UnpackBlock(source, int64_t(bytes.size()), target, size, media::LzmaMethod);
    if (written == 0) {
        std::fputs("media-tool: the stream did not unpack to that size\n", stderr);
        return 1;
    }
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(target), std::streamsize(written));
    if (!file) {
        std::fprintf(stderr, "media-tool: cannot write %s\n", out.c_str());
        return 2;
    }
    return 0;
}

int module(const std::vector<uint8_t>& bytes) {
    int64_t block = intoBlock(bytes);
    bool loaded = media::MusicFromMemory(0, block, int64_t(bytes.size())) != 0;
    std::puts(loaded ? "loaded" : "not a module the player recognises");
    return loaded ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    const std::string& command = args[0];
    size_t wanted = command == "picture" ? 3 : command == "unpack" ? 4 : command == "module" ? 2 : 0;
    if (wanted == 0 || args.size() != wanted) return usage();
    int64_t size = 0;
    if (command == "unpack") {
        auto [end, error] = std::from_chars(args[2].data(), args[2].data() + args[2].size(), size);
        if (error != std::errc() || end != args[2].data() + args[2].size() || size <= 0) return usage();
    }
    std::vector<uint8_t> bytes;
    if (!readFile(args[1], bytes)) {
        std::fprintf(stderr, "media-tool: cannot read %s\n", args[1].c_str());
        return 2;
    }

    media::InstallPlatform(std::make_unique<media::headless::HeadlessPlatform>(media::headless::Machine{}));
    media::StartMediaRuntime();
    int status = command == "picture" ? picture(bytes, args[2])
               : command == "unpack"  ? unpack(bytes, size, args[3])
                                      : module(bytes);
    media::CloseMediaRuntime();
    return status;
}
