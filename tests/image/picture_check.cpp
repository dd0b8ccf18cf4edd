#include "tests/image/picture_check.h"

#include <png.h>

#include <cstdio>

namespace media::image::testing {
namespace {

void writePng(const std::string& path, const RgbImage& image) {
    if (image.width <= 0 || image.height <= 0) return;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int64_t y = 0; y < image.height; ++y) {
            png_write_row(png, const_cast<png_bytep>(&image.rgb[static_cast<size_t>(y * image.width * 3)]));
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

}  // namespace

::testing::AssertionResult samePicture(const std::string& name, const std::optional<RgbImage>& decoded,
                                       const RgbImage& expected) {
    if (!decoded) {
        writePng(name + "-expected.png", expected);
        return ::testing::AssertionFailure()
               << name << ": refused, expected " << expected.width << " x " << expected.height;
    }
    if (decoded->width == expected.width && decoded->height == expected.height && decoded->rgb == expected.rgb) {
        return ::testing::AssertionSuccess();
    }
    writePng(name + "-drawn.png", *decoded);
    writePng(name + "-expected.png", expected);
    auto failure = ::testing::AssertionFailure() << name << ": decoded " << decoded->width << " x " << decoded->height
                                                 << ", expected " << expected.width << " x " << expected.height;
    if (decoded->rgb.size() == expected.rgb.size()) {
        for (size_t i = 0; i < expected.rgb.size(); ++i) {
            if (decoded->rgb[i] != expected.rgb[i]) {
                const size_t pixel = i / 3;
                failure << "; first difference at pixel (" << pixel % expected.width << ", " << pixel / expected.width
                        << ") channel " << i % 3 << ": " << int{decoded->rgb[i]} << " instead of "
                        << int{expected.rgb[i]};
                break;
            }
        }
    }
    return failure << " (PNGs written)";
}

}  // namespace media::image::testing
