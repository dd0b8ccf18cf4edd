#include "rendering_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <memory>

namespace media::text::testing {

bool saveRenderingPng(const std::string& path, const Rendering& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<size_t>(image.width * image.height * 3))
        return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int64_t y = 0; y < image.height; ++y) png_write_row(png, image.rgb.data() + y * image.width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

void saveCase(const std::string& caseName, const Rendering& drawn) {
    saveRenderingPng(caseName + "-drawn.png", drawn);
}

void saveCase(const std::string& caseName, const Rendering& drawn, const Rendering& expected) {
    saveCase(caseName, drawn);
    saveRenderingPng(caseName + "-expected.png", expected);
}

namespace {

const ::testing::TestResult& currentResult() {
    return *::testing::UnitTest::GetInstance()->current_test_info()->result();
}

}  // namespace

CaseFailures::CaseFailures() : partsBefore_(currentResult().total_part_count()) {}

bool CaseFailures::any() const {
    const ::testing::TestResult& result = currentResult();
    for (int i = partsBefore_; i < result.total_part_count(); ++i)
        if (result.GetTestPartResult(i).failed()) return true;
    return false;
}

}  // namespace media::text::testing
