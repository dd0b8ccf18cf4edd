/*
 * Checks the frame's size, opens the file and streams the pixels through libpng one RGB row at a
 * time, dropping bits 24-31. The file handle closes itself on return, while the libpng structs are
 * destroyed by hand on both the error path and the normal one.
 */
#include "png_dump.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace media::test {

bool writePng(const std::string& path, const std::vector<uint32_t>& pixels, int64_t width, int64_t height) {
    // The pixel count must match exactly: a 2 × 3 frame brings 6 pixels.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width * height)) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // A libpng error in a later call jumps back here, where setjmp then gives nonzero. A null png
    // never reaches png_jmpbuf, since info is null then too.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    for (int64_t y = 0; y < height; ++y) {
        for (int64_t x = 0; x < width; ++x) {
            const uint32_t pixel = pixels[static_cast<size_t>(y * width + x)];
            // Red goes first: 0xFF112233 becomes the bytes 0x33, 0x22, 0x11.
            row[x * 3 + 0] = pixel & 0xFF;
            row[x * 3 + 1] = (pixel >> 8) & 0xFF;
            row[x * 3 + 2] = (pixel >> 16) & 0xFF;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace media::test
