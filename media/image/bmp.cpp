// The BMP decoder: file and info header, colour table, the uncompressed depths, bit fields and
// 8-bit run-length encoding, to RGB with the top row first.
#include <algorithm>
#include <array>
#include <cstring>

#include "media/image/byte_reader.h"
#include "media/image/picture.h"
#include "media/image/refusal.h"

namespace media::image {
namespace {

constexpr uint64_t kFileHeaderSize = 14;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionRle8 = 1;
constexpr uint32_t kCompressionBitFields = 3;
// Bit-field masks sit right after the first 40 bytes of the info header, whether they follow a
// 40-byte header or belong to a larger one (52, 56, 108, 124): file offsets 54, 58, 62 either way.
constexpr uint64_t kMaskOffset = kFileHeaderSize + 40;
constexpr uint64_t kMasksEnd = kMaskOffset + 12;
// The OS/2 2.x info header: its first 40 bytes are laid out as the 40-byte header's, but its
// compression 3 and 4 are Huffman 1D and 24-bit run-length, not bit fields.
constexpr uint32_t kOs2InfoHeaderSize = 64;
constexpr uint32_t kCoreHeaderSize = 12;

enum class Layout { Mono, Indexed4, Indexed8, Rle8, Rgb555, Rgb565, Bgr24, Bgrx32 };

struct BmpHeader {
    int64_t width = 0;
    int64_t height = 0;
    uint16_t bitsPerPixel = 0;
    uint64_t infoHeaderSize = 0;
    uint64_t pixelOffset = 0;
    uint32_t coloursUsed = 0;
    Layout layout = Layout::Mono;
};

using Rgb = std::array<uint8_t, 3>;

bool isKnownInfoHeaderSize(uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == kOs2InfoHeaderSize || size == 108 || size == 124;
}

std::string compressionName(uint32_t compression) {
    const std::string number = "compression " + std::to_string(compression);
    switch (compression) {
        case kCompressionNone: return number + " (none)";
        case kCompressionRle8: return number + " (8-bit run-length)";
        case 2: return number + " (4-bit run-length)";
        case kCompressionBitFields: return number + " (bit fields)";
        case 4: return number + " (embedded JPEG)";
        case 5: return number + " (embedded PNG)";
        case 6: return number + " (bit fields with alpha)";
        default: return number;
    }
}

// The layout of a bit-field picture from its masks, as 16-bit 5-6-5 or 5-5-5 or 32-bit 8-8-8 with
// red highest (the fourth byte, alpha or unused, ignored).
std::optional<Layout> bitFieldLayout(const ByteReader& in, const BmpHeader& header, std::string* why) {
    // A 40-byte header followed right away by the pixels has no masks: 16 bits are then 5-6-5.
    const bool masksGiven = header.infoHeaderSize > 40 || header.pixelOffset >= kMasksEnd;
    if (!masksGiven) {
        if (header.bitsPerPixel == 16) return Layout::Rgb565;
        return refuse(why, "BMP: 32 bits with bit fields but no masks");
    }
    auto red = in.u32(kMaskOffset), green = in.u32(kMaskOffset + 4), blue = in.u32(kMaskOffset + 8);
    if (!red || !green || !blue) return refuse(why, "BMP: the file ends inside its bit-field masks");
    const std::string masks =
        "masks red " + hexDigits(*red, 8) + ", green " + hexDigits(*green, 8) + ", blue " + hexDigits(*blue, 8);
    if (header.bitsPerPixel == 16) {
        if (*red == 0xF800 && *green == 0x07E0 && *blue == 0x001F) return Layout::Rgb565;
        if (*red == 0x7C00 && *green == 0x03E0 && *blue == 0x001F) return Layout::Rgb555;
        return refuse(why, "BMP: 16-bit " + masks + " are not supported; 5-6-5 and 5-5-5 are");
    }
    if (*red == 0x00FF0000 && *green == 0x0000FF00 && *blue == 0x000000FF) return Layout::Bgrx32;
    return refuse(why, "BMP: 32-bit " + masks + " are not supported; 00FF0000, 0000FF00, 000000FF are");
}

std::optional<Layout> chooseLayout(const ByteReader& in, const BmpHeader& header, uint32_t compression,
                                   std::string* why) {
    const uint16_t bits = header.bitsPerPixel;
    if (compression == kCompressionNone) {
        switch (bits) {
            case 1: return Layout::Mono;
            case 4: return Layout::Indexed4;
            case 8: return Layout::Indexed8;
            case 16: return Layout::Rgb555;
            case 24: return Layout::Bgr24;
            case 32: return Layout::Bgrx32;
            default: return refuse(why, "BMP: " + std::to_string(bits) + " bits per pixel is not supported");
        }
    }
    if (compression == kCompressionRle8 && bits == 8) return Layout::Rle8;
    if (header.infoHeaderSize == kOs2InfoHeaderSize && (compression == 3 || compression == 4)) {
        return refuse(why, "BMP: compression " + std::to_string(compression) +
                               (compression == 3 ? " (Huffman 1D)" : " (24-bit run-length)") +
                               " in an OS/2 2.x header is not supported");
    }
    if (compression == kCompressionBitFields && (bits == 16 || bits == 32)) return bitFieldLayout(in, header, why);
    return refuse(why, "BMP: " + compressionName(compression) + " is not supported with " + std::to_string(bits) +
                           " bits per pixel");
}

std::optional<BmpHeader> readHeader(const ByteReader& in, std::string* why) {
    auto pixelOffset = in.u32(10);
    auto infoSize = in.u32(14);
    if (!pixelOffset || !infoSize) return refuse(why, "BMP: the file ends inside its file header");
    if (*infoSize == kCoreHeaderSize) {
        return refuse(why, "BMP: a 12-byte core info header (OS/2 1.x, Windows 2.x) is not supported");
    }
    if (!isKnownInfoHeaderSize(*infoSize)) {
        return refuse(why, "BMP: a " + std::to_string(*infoSize) + "-byte info header is not supported");
    }
    if (!in.has(kFileHeaderSize, *infoSize)) return refuse(why, "BMP: the file ends inside its info header");
    BmpHeader header;
    header.width = *in.i32(18);
    header.height = *in.i32(22);
    header.bitsPerPixel = *in.u16(28);
    header.infoHeaderSize = *infoSize;
    header.pixelOffset = *pixelOffset;
    header.coloursUsed = *in.u32(46);
    if (header.width <= 0) return refuse(why, "BMP: width " + std::to_string(header.width) + "; it must be positive");
    if (header.height < 0) return refuse(why, "BMP: a negative height (rows stored top down) is not supported");
    if (header.height == 0) return refuse(why, "BMP: height 0");
    if (std::string problem = sizeLimitProblem(header.width, header.height); !problem.empty()) {
        return refuse(why, "BMP: " + problem);
    }
    auto layout = chooseLayout(in, header, *in.u32(30), why);
    if (!layout) return std::nullopt;
    header.layout = *layout;
    return header;
}

// The colour table of an indexed picture: its entries (B, G, R, unused) as RGB. A colour count
// above 2^bits is capped there (no index reaches further); indices past the table read as black.
class Palette {
public:
    static std::optional<Palette> read(const ByteReader& in, const BmpHeader& header, std::string* why) {
        const uint64_t maxEntries = uint64_t{1} << header.bitsPerPixel;
        const uint64_t entries =
            header.coloursUsed == 0 ? maxEntries : std::min<uint64_t>(header.coloursUsed, maxEntries);
        const uint64_t offset = kFileHeaderSize + header.infoHeaderSize;
        if (!in.has(offset, entries * 4)) {
            return refuse(why, "BMP: the colour table of " + std::to_string(entries) + " entries runs past the end");
        }
        Palette palette;
        palette.colours_.resize(entries);
        for (uint64_t i = 0; i < entries; ++i) {
            const uint8_t* entry = in.at(offset + i * 4);
            palette.colours_[i] = {entry[2], entry[1], entry[0]};
        }
        return palette;
    }

    Rgb operator[](uint32_t index) const { return index < colours_.size() ? colours_[index] : Rgb{0, 0, 0}; }

private:
    std::vector<Rgb> colours_;
};

RgbImage blankImage(const BmpHeader& header) {
    RgbImage image;
    image.width = header.width;
    image.height = header.height;
    image.rgb.assign(static_cast<size_t>(header.width * header.height * 3), 0);
    return image;
}

// Stores a pixel of the stored row `storedRow` (0 = the bottom row, as the file keeps them).
void putPixel(RgbImage& image, int64_t x, int64_t storedRow, Rgb colour) {
    const int64_t top = image.height - 1 - storedRow;
    std::memcpy(&image.rgb[static_cast<size_t>((top * image.width + x) * 3)], colour.data(), 3);
}

uint8_t widen5(uint32_t v) { return static_cast<uint8_t>(v << 3 | v >> 2); }
uint8_t widen6(uint32_t v) { return static_cast<uint8_t>(v << 2 | v >> 4); }

Rgb samplePixel(const uint8_t* row, int64_t x, Layout layout, const Palette* palette) {
    switch (layout) {
        case Layout::Mono: {
            const bool set = (row[x / 8] >> (7 - x % 8)) & 1;
            const uint8_t v = set ? 255 : 0;
            return {v, v, v};
        }
        case Layout::Indexed4: return (*palette)[(row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F];
        case Layout::Indexed8: return (*palette)[row[x]];
        case Layout::Rgb555: {
            const uint32_t v = row[x * 2] | row[x * 2 + 1] << 8;
            return {widen5(v >> 10 & 31), widen5(v >> 5 & 31), widen5(v & 31)};
        }
        case Layout::Rgb565: {
            const uint32_t v = row[x * 2] | row[x * 2 + 1] << 8;
            return {widen5(v >> 11 & 31), widen6(v >> 5 & 63), widen5(v & 31)};
        }
        case Layout::Bgr24: return {row[x * 3 + 2], row[x * 3 + 1], row[x * 3]};
        case Layout::Bgrx32: return {row[x * 4 + 2], row[x * 4 + 1], row[x * 4]};
        case Layout::Rle8: break;
    }
    return {0, 0, 0};
}

std::optional<RgbImage> decodeUncompressed(const ByteReader& in, const BmpHeader& header, const Palette* palette,
                                           std::string* why) {
    const int64_t rowBits = header.width * header.bitsPerPixel;
    const int64_t stride = (rowBits + 31) / 32 * 4;
    // The last row's padding may be missing: only its pixels must be there.
    const int64_t needed = stride * (header.height - 1) + (rowBits + 7) / 8;
    if (!in.has(header.pixelOffset, static_cast<uint64_t>(needed))) {
        return refuse(why, "BMP: the pixels need " + std::to_string(needed) + " bytes from offset " +
                               std::to_string(header.pixelOffset) + "; the file has fewer");
    }
    RgbImage image = blankImage(header);
    for (int64_t y = 0; y < header.height; ++y) {
        const uint8_t* row = in.at(header.pixelOffset + static_cast<uint64_t>(y * stride));
        for (int64_t x = 0; x < header.width; ++x) putPixel(image, x, y, samplePixel(row, x, header.layout, palette));
    }
    return image;
}

// 8-bit run-length encoding: pairs (count, index) paint runs; (0, 0) ends a line, (0, 1) the
// bitmap, (0, 2, dx, dy) moves the pen, (0, n >= 3) is followed by n indices padded to 16 bits.
// Pixels a run, a literal run or a move puts past the row's width are dropped: encoders that
// encode whole padded rows write into the padding. Data that ends once the pen has left the top
// row (after its end of line) gives the picture as if the end-of-bitmap marker followed. Pixels
// above the top row, a move above it, or data ending before the last row is done refuse the
// whole picture.
std::optional<RgbImage> decodeRle8(const ByteReader& in, const BmpHeader& header, const Palette& palette,
                                   std::string* why) {
    RgbImage image = blankImage(header);
    uint64_t at = header.pixelOffset;
    int64_t x = 0, y = 0;
    // Paints the `count` pixels from the pen on, the colour of each from `colourOf`, and moves the
    // pen past them: one step for those past the row's width, whatever their number, so that the
    // time follows the picture's size rather than the data's.
    const auto paint = [&](int count, const auto& colourOf) {
        const int visible = int(std::clamp<int64_t>(header.width - x, 0, count));
        for (int i = 0; i < visible; ++i) putPixel(image, x + i, y, colourOf(i));
        x += count;
    };
    const std::string aboveTop = "BMP: run-length pixels above the top row";
    while (true) {
        auto count = in.u8(at), value = in.u8(at + 1);
        if (!count || !value) {
            if (y >= header.height) return image;
            return refuse(why, "BMP: the run-length data ends in row " + std::to_string(y) + " of " +
                                   std::to_string(header.height) + ", before its end-of-bitmap marker");
        }
        at += 2;
        if (*count > 0) {
            if (y >= header.height) return refuse(why, aboveTop);
            paint(*count, [&](int) { return palette[*value]; });
        } else if (*value == 0) {
            x = 0;
            ++y;
        } else if (*value == 1) {
            return image;
        } else if (*value == 2) {
            auto dx = in.u8(at), dy = in.u8(at + 1);
            if (!dx || !dy) return refuse(why, "BMP: the run-length data ends inside a move");
            at += 2;
            x += *dx;
            y += *dy;
            if (y > header.height) return refuse(why, "BMP: a run-length move past the top row");
        } else {
            const int run = *value;
            if (y >= header.height) return refuse(why, aboveTop);
            if (!in.has(at, static_cast<uint64_t>(run))) {
                return refuse(why, "BMP: the run-length data ends inside a literal run");
            }
            const uint8_t* indices = in.at(at);
            paint(run, [&](int i) { return palette[indices[i]]; });
            at += static_cast<uint64_t>(run + (run & 1));
        }
    }
}

}  // namespace

bool looksLikeBmp(const uint8_t* bytes, size_t count) {
    ByteReader in(bytes, count);
    auto reserved1 = in.u16(6), reserved2 = in.u16(8);
    return reserved1 && reserved2 && bytes[0] == 'B' && bytes[1] == 'M' && *reserved1 == 0 && *reserved2 == 0;
}

std::optional<RgbImage> decodeBmp(const uint8_t* bytes, size_t count, std::string* why) {
    if (why) why->clear();
    if (!looksLikeBmp(bytes, count)) return refuse(why, "BMP: no \"BM\" signature with zero reserved fields");
    ByteReader in(bytes, count);
    auto header = readHeader(in, why);
    if (!header) return std::nullopt;
    const bool indexed =
        header->layout == Layout::Indexed4 || header->layout == Layout::Indexed8 || header->layout == Layout::Rle8;
    std::optional<Palette> palette;
    if (indexed) {
        palette = Palette::read(in, *header, why);
        if (!palette) return std::nullopt;
    }
    if (header->layout == Layout::Rle8) return decodeRle8(in, *header, *palette, why);
    return decodeUncompressed(in, *header, palette ? &*palette : nullptr, why);
}

}  // namespace media::image
