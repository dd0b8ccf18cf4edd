// make-picture OUT [PNG]: paints the night scene, stores it as a JPEG 2000 codestream of at most
// 19,500 bytes at OUT and, with PNG, writes the decoded codestream there for people to look at.
#include <cmath>
#include <cstdio>

#include "tools/assets/j2k_codec.h"
#include "tools/assets/night_scene.h"
#include "tools/png/png_file.h"

namespace {

// The greeting rebuilds the picture into a 20,000-byte buffer; stay a little below.
constexpr size_t kPictureLimit = 19500;

}  // namespace

int main(int argc, char** argv) {
    using namespace tools::assets;
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make-picture OUT [PNG]\n");
        return 2;
    }
    const media::image::RgbImage scene = paintNightScene();
    const std::optional<Bytes> codestream = encodeJ2kWithin(scene, kPictureLimit);
    const std::optional<media::image::RgbImage> decoded = codestream ? decodeJ2k(*codestream) : std::nullopt;
    if (!decoded || !writeFileBytes(argv[1], *codestream)) {
        std::fprintf(stderr, "make-picture: cannot encode, decode or write the picture\n");
        return 1;
    }
    double squared = 0;
    size_t black = 0;
    for (size_t i = 0; i < scene.rgb.size(); ++i) {
        const double d = double(scene.rgb[i]) - decoded->rgb[i];
        squared += d * d;
        if (i % 3 == 0 && !decoded->rgb[i] && !decoded->rgb[i + 1] && !decoded->rgb[i + 2]) ++black;
    }
    const double psnr = 10 * std::log10(255.0 * 255.0 / (squared / double(scene.rgb.size())));
    std::printf("picture %zu bytes, %.1f dB PSNR, %zu pure-black pixels\n", codestream->size(), psnr, black);
    if (argc == 3 && !tools::png::writeRgbPng(argv[2], decoded->rgb.data(), decoded->width, decoded->height)) {
        std::fprintf(stderr, "make-picture: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
