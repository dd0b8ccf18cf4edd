#include "media/image/j2k_samples.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "media/image/j2k_header.h"

namespace media::image {
namespace {

bool isUsableComponent(const opj_image_comp_t& component) {
    return component.data != nullptr && component.w > 0 && component.h > 0 && component.dx > 0 && component.dy > 0 &&
           component.prec >= 1 && component.prec <= 31;
}

// One sample brought to 0..255: signed samples shifted up by half their range, out-of-range
// samples clamped, wider precisions cut to their top 8 bits, narrower ones stretched to 0..255.
uint8_t toEightBits(int64_t value, uint32_t precision, bool isSigned) {
    const int64_t top = (int64_t{1} << precision) - 1;
    if (isSigned) value += int64_t{1} << (precision - 1);
    value = std::clamp<int64_t>(value, 0, top);
    if (precision >= 8) return static_cast<uint8_t>(value >> (precision - 8));
    return static_cast<uint8_t>((value * 255 + top / 2) / top);
}

// The sample index covering reference grid position `position` along one axis: the sample whose
// area holds it, clamped to the samples there are (first .. first + count - 1).
int64_t sampleAt(int64_t position, uint32_t step, int64_t first, int64_t count) {
    return std::clamp<int64_t>(position / step, first, first + count - 1);
}

// The sample at `index` of a block of `bytesPerSample`-byte samples, as OpenJPEG hands tiles over.
int64_t readSample(const uint8_t* samples, size_t index, uint32_t bytesPerSample, bool isSigned) {
    const uint8_t* at = samples + index * bytesPerSample;
    switch (bytesPerSample) {
        case 1: return isSigned ? int64_t{static_cast<int8_t>(*at)} : int64_t{*at};
        case 2: {
            uint16_t v;
            std::memcpy(&v, at, 2);
            return isSigned ? int64_t{static_cast<int16_t>(v)} : int64_t{v};
        }
        default: {
            int32_t v;
            std::memcpy(&v, at, 4);
            return v;
        }
    }
}

// The pixels (picture columns or rows) whose sample lies in [first, first + count) of a component
// whose samples span [all, all + total): [begin, end) on the picture, from `imageStart` on the grid.
struct PixelSpan {
    int64_t begin, end;
};
PixelSpan pixelsOf(int64_t first, int64_t count, int64_t all, int64_t total, uint32_t step, int64_t imageStart,
                   int64_t imageEnd) {
    const int64_t from = first == all ? imageStart : first * step;
    const int64_t to = first + count == all + total ? imageEnd : (first + count) * step;
    return {std::max(from, imageStart) - imageStart, std::min(to, imageEnd) - imageStart};
}

}  // namespace

ComponentGrid componentGrid(const opj_image_t& image, int c) {
    const opj_image_comp_t& component = image.comps[c];
    const uint32_t dx = component.dx, dy = component.dy;
    return {dx,
            dy,
            ceilDiv(image.x0, dx),
            ceilDiv(image.y0, dy),
            ceilDiv(image.x1, dx) - ceilDiv(image.x0, dx),
            ceilDiv(image.y1, dy) - ceilDiv(image.y0, dy),
            image.x0,
            image.y0,
            image.x1,
            image.y1,
            component.prec,
            component.sgnd != 0};
}

std::optional<RgbImage> rgbOverFirstComponent(opj_image_t& image) {
    const int64_t width = int64_t{image.x1} - image.x0, height = int64_t{image.y1} - image.y0;
    for (int c = 0; c < 3; ++c) {
        if (!isUsableComponent(image.comps[c])) return std::nullopt;
    }
    const opj_image_comp_t& first = image.comps[0];
    if (first.w != width || first.h != height) return std::nullopt;
    // Where each picture column and row finds its sample in components 1 and 2.
    std::vector<int64_t> columns[3], rows[3];
    for (int c = 1; c < 3; ++c) {
        const opj_image_comp_t& component = image.comps[c];
        const int64_t firstColumn = ceilDiv(image.x0, component.dx), firstRow = ceilDiv(image.y0, component.dy);
        for (int64_t x = 0; x < width; ++x) {
            columns[c].push_back(sampleAt(image.x0 + x, component.dx, firstColumn, component.w) - firstColumn);
        }
        for (int64_t y = 0; y < height; ++y) {
            rows[c].push_back((sampleAt(image.y0 + y, component.dy, firstRow, component.h) - firstRow) * component.w);
        }
    }
    const opj_image_comp_t &green = image.comps[1], &blue = image.comps[2];
    uint8_t* out = reinterpret_cast<uint8_t*>(first.data);
    for (int64_t y = 0; y < height; ++y) {
        const OPJ_INT32* red = first.data + y * width;
        const OPJ_INT32* greenRow = green.data + rows[1][static_cast<size_t>(y)];
        const OPJ_INT32* blueRow = blue.data + rows[2][static_cast<size_t>(y)];
        for (int64_t x = 0; x < width; ++x) {
            const uint8_t pixel[3] = {toEightBits(red[x], first.prec, first.sgnd),
                                      toEightBits(greenRow[columns[1][static_cast<size_t>(x)]], green.prec, green.sgnd),
                                      toEightBits(blueRow[columns[2][static_cast<size_t>(x)]], blue.prec, blue.sgnd)};
            std::memcpy(out + (y * width + x) * 3, pixel, 3);
        }
    }
    for (OPJ_UINT32 c = 1; c < image.numcomps; ++c) {
        opj_image_data_free(image.comps[c].data);
        image.comps[c].data = nullptr;
    }
    RgbImage picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.assign(out, out + width * height * 3);
    return picture;
}

void paintSamples(RgbImage& picture, int channel, const ComponentGrid& grid, const uint8_t* samples,
                  uint32_t bytesPerSample, int64_t x0, int64_t y0, int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return;
    const PixelSpan across =
        pixelsOf(x0, width, grid.firstColumn, grid.columns, grid.dx, grid.imageLeft, grid.imageRight);
    const PixelSpan down = pixelsOf(y0, height, grid.firstRow, grid.rows, grid.dy, grid.imageTop, grid.imageBottom);
    std::vector<int64_t> columns;
    for (int64_t x = across.begin; x < across.end; ++x) {
        columns.push_back(std::clamp<int64_t>((grid.imageLeft + x) / grid.dx, x0, x0 + width - 1) - x0);
    }
    // One-byte samples, as 8-bit pictures have, go through a table of their 256 values.
    std::array<uint8_t, 256> byteValues{};
    if (bytesPerSample == 1) {
        for (int v = 0; v < 256; ++v) {
            byteValues[size_t(v)] = toEightBits(grid.isSigned ? int8_t(v) : v, grid.precision, grid.isSigned);
        }
    }
    for (int64_t y = down.begin; y < down.end; ++y) {
        const int64_t row = std::clamp<int64_t>((grid.imageTop + y) / grid.dy, y0, y0 + height - 1) - y0;
        uint8_t* out = &picture.rgb[static_cast<size_t>((y * picture.width + across.begin) * 3 + channel)];
        for (const int64_t column : columns) {
            const auto index = static_cast<size_t>(row * width + column);
            *out = bytesPerSample == 1 ? byteValues[samples[index]]
                                       : toEightBits(readSample(samples, index, bytesPerSample, grid.isSigned),
                                                     grid.precision, grid.isSigned);
            out += 3;
        }
    }
}

}  // namespace media::image
