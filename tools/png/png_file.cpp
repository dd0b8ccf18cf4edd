#include "tools/png/png_file.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <png.h>

namespace tools {
namespace {

// Fills one row of `channels` bytes a pixel for row y.
using RowFiller = std::function<void(int64_t y, png_byte* row)>;

bool writeRows(const std::string& path, int64_t width, int64_t height, int channels, const RowFiller& fillRow) {
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    std::vector<png_byte> row(size_t(width) * channels);
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                     channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
        png_write_info(png, info);
        for (int64_t y = 0; y < height; ++y) {
            fillRow(y, row.data());
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    ok = (std::fclose(file) == 0) && ok;
    return ok;
}

}  // namespace

bool writePng(const std::string& path, const uint32_t* pixels, int64_t width, int64_t height, bool withAlpha) {
    if (!pixels) return false;
    const int channels = withAlpha ? 4 : 3;
    return writeRows(path, width, height, channels, [&](int64_t y, png_byte* out) {
        for (int64_t x = 0; x < width; ++x) {
            const uint32_t p = pixels[y * width + x];
            for (int c = 0; c < channels; ++c) *out++ = png_byte(p >> (8 * c));
        }
    });
}

bool writeRgbPng(const std::string& path, const uint8_t* rgb, int64_t width, int64_t height) {
    if (!rgb) return false;
    return writeRows(path, width, height, 3, [&](int64_t y, png_byte* out) {
        std::copy_n(rgb + y * width * 3, width * 3, out);
    });
}

}  // namespace tools
