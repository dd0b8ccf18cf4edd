#include "tools/png/png_file.h"

#include <cstdio>
#include <vector>

#include <png.h>

namespace tools {

bool writePng(const std::string& path, const uint32_t* pixels, int64_t width, int64_t height, bool withAlpha) {
    if (!pixels || width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    const int channels = withAlpha ? 4 : 3;
    std::vector<png_byte> row(size_t(width) * channels);
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                     withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int64_t y = 0; y < height; ++y) {
            png_byte* out = row.data();
            for (int64_t x = 0; x < width; ++x) {
                uint32_t p = pixels[y * width + x];
                for (int c = 0; c < channels; ++c) *out++ = png_byte(p >> (8 * c));
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    ok = (std::fclose(file) == 0) && ok;
    return ok;
}

}  // namespace tools
