// Builds BMP files from their fields and known pixels, for tests and fuzzing seeds.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tests::image {

struct BmpFields {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitsPerPixel = 24;
    uint32_t compression = 0;
    uint32_t infoHeaderSize = 40;
    uint32_t coloursUsed = 0;
    std::vector<uint32_t> palette;  // 0xRRGGBB, written as B, G, R, 0
    std::vector<uint32_t> masks;    // red, green, blue: after a 40-byte header, else inside it
    std::vector<uint8_t> pixels;    // the pixel data exactly as stored
};

// The whole file: file header, info header, masks, colour table, then the pixel data.
std::vector<uint8_t> buildBmp(const BmpFields& fields);

// Pixel data for an uncompressed BMP: rows stored bottom up, each padded to 4 bytes. `value`
// gives the stored value of pixel (x, y), y = 0 the top row: a colour index for 1-8 bits, the
// 16-bit word for 16 bits, 0xRRGGBB for 24 and 32 bits (the fourth byte of 32 bits is 0xEE).
std::vector<uint8_t> packRows(int width, int height, int bitsPerPixel,
                              const std::function<uint32_t(int x, int y)>& value);

// A small valid 24-bit picture (5 × 3, padded rows) with a gradient.
std::vector<uint8_t> sampleBmp24();

}  // namespace tests::image
