/*
 * Lays out a BMP file byte by byte, with all numbers little-endian. One part turns a function of
 * pixel coordinates into padded, bottom-up rows; another places such bytes, unchanged, behind the
 * headers, masks and colour table. Sizes and offsets come from the fields as given, without
 * checks, so a caller can also build files whose parts disagree.
 */
#include "tests/image/bmp_builder.h"

namespace tests::image {
namespace {

void put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}
// Relies on put16 keeping only the low 16 bits of what it gets, so the first call needs no mask.
// The caller must have sized `out` to at least `at` + 4.
void put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    put16(out, at, v);
    put16(out, at + 2, v >> 16);
}

}  // namespace

std::vector<uint8_t> buildBmp(const BmpFields& fields) {
    // Masks take extra room only behind a 40-byte header: three of them put the pixels at 14 + 40
    // + 12 = 66. With a 124-byte header they lie within its bytes and the pixels start at 138.
    const size_t masksAfterHeader = fields.infoHeaderSize == 40 ? fields.masks.size() * 4 : 0;
    const size_t paletteAt = 14 + fields.infoHeaderSize + masksAfterHeader;
    const size_t pixelsAt = paletteAt + fields.palette.size() * 4;
    std::vector<uint8_t> out(pixelsAt, 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, static_cast<uint32_t>(pixelsAt + fields.pixels.size()));
    put32(out, 10, static_cast<uint32_t>(pixelsAt));
    put32(out, 14, fields.infoHeaderSize);
    put32(out, 18, static_cast<uint32_t>(fields.width));
    put32(out, 22, static_cast<uint32_t>(fields.height));
    put16(out, 26, 1);
    put16(out, 28, fields.bitsPerPixel);
    put32(out, 30, fields.compression);
    put32(out, 34, static_cast<uint32_t>(fields.pixels.size()));
    put32(out, 46, fields.coloursUsed);
    // Offset 54 is 14 + 40, so it is right both ways: just behind a 40-byte header, or inside a
    // longer one.
    for (size_t i = 0; i < fields.masks.size(); ++i) put32(out, 54 + i * 4, fields.masks[i]);
    for (size_t i = 0; i < fields.palette.size(); ++i) {
        const uint32_t c = fields.palette[i];
        out[paletteAt + i * 4] = static_cast<uint8_t>(c);
        out[paletteAt + i * 4 + 1] = static_cast<uint8_t>(c >> 8);
        out[paletteAt + i * 4 + 2] = static_cast<uint8_t>(c >> 16);
    }
    out.insert(out.end(), fields.pixels.begin(), fields.pixels.end());
    return out;
}

std::vector<uint8_t> packRows(int width, int height, int bitsPerPixel,
                              const std::function<uint32_t(int x, int y)>& value) {
    // Rounds the row's bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31)
    // / 32 = 4 words, 16 bytes.
    const size_t stride = (static_cast<size_t>(width) * bitsPerPixel + 31) / 32 * 4;
    std::vector<uint8_t> out(stride * height, 0);
    for (int stored = 0; stored < height; ++stored) {
        uint8_t* row = &out[stored * stride];
        const int y = height - 1 - stored;
        for (int x = 0; x < width; ++x) {
            const uint32_t v = value(x, y);
            switch (bitsPerPixel) {
                // The leftmost pixel is the highest bit. Neighbours share a byte, so the bits are
                // ORed into the zeroed buffer.
                case 1: row[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8)); break;
                case 4: row[x / 2] |= static_cast<uint8_t>((v & 15) << (x % 2 == 0 ? 4 : 0)); break;
                case 8: row[x] = static_cast<uint8_t>(v); break;
                case 16:
                    row[x * 2] = static_cast<uint8_t>(v);
                    row[x * 2 + 1] = static_cast<uint8_t>(v >> 8);
                    break;
                case 24:
                case 32: {
                    uint8_t* p = row + x * (bitsPerPixel / 8);
                    p[0] = static_cast<uint8_t>(v);
                    p[1] = static_cast<uint8_t>(v >> 8);
                    p[2] = static_cast<uint8_t>(v >> 16);
                    if (bitsPerPixel == 32) p[3] = 0xEE;
                    break;
                }
            }
        }
    }
    return out;
}

std::vector<uint8_t> sampleBmp24() {
    BmpFields fields;
    fields.width = 5;
    fields.height = 3;
    fields.pixels = packRows(
        5, 3, 24, [](int x, int y) { return static_cast<uint32_t>((x * 50) << 16 | (y * 100) << 8 | (200 - x * 10)); });
    return buildBmp(fields);
}

}  // namespace tests::image
