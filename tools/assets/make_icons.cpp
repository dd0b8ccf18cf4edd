// make-icons OUTDIR: paints the night scene and writes the launcher icon at each of the theme's
// sizes as OUTDIR/<size>x<size>.png, and the cards' file type icon as OUTDIR/card-<size>x<size>.png.
#include <cstdio>
#include <string>

#include "tools/assets/icon.h"
#include "tools/assets/night_scene.h"
#include "tools/png/png_file.h"

int main(int argc, char** argv) {
    using namespace tools::assets;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icons OUTDIR\n");
        return 2;
    }
    const media::image::RgbImage scene = paintNightScene();
    for (const int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
        for (const bool card : {false, true}) {
            const RgbaImage icon = card ? makeCardIcon(scene, kTreeCrop, size) : makeIcon(scene, kTreeCrop, size);
            const std::string path = std::string(argv[1]) + "/" + (card ? "card-" : "") + name;
            if (icon.pixels.empty() || !tools::png::writePng(path, icon.pixels.data(), icon.width, icon.height, true)) {
                std::fprintf(stderr, "make-icons: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
