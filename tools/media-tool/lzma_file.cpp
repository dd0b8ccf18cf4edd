#include "tools/media-tool/lzma_file.h"

#include <algorithm>

namespace tools::media_tool {
namespace {

constexpr size_t kFileHeaderSize = kLzmaPropertyBytes + kLzmaSizeFieldBytes;
// (pb × 5 + lp) × 9 + lc with pb, lp ≤ 4 and lc ≤ 8.
constexpr uint8_t kLargestPropertyByte = (4 * 5 + 4) * 9 + 8;
constexpr uint64_t kUnknownSize = ~uint64_t{0};
// What liblzma's own .lzma reader takes as a plausible size, to tell a header from a stream.
constexpr uint64_t kLargestStatedSize = uint64_t{1} << 38;
constexpr uint8_t kXzMagic[] = {0xFD, '7', 'z', 'X', 'Z', 0x00};

const char kExpected[] =
    "unpack takes 5 LZMA property bytes and the raw stream, or an .lzma file as "
    "xz --format=lzma writes it";

// Reads bytes 5 to 12, lowest first, so 00 01 followed by six zeros is 256. The caller makes sure
// they exist.
uint64_t statedSize(std::span<const uint8_t> bytes) {
    uint64_t size = 0;
    for (size_t i = 0; i < kLzmaSizeFieldBytes; ++i) size |= uint64_t(bytes[kLzmaPropertyBytes + i]) << (8 * i);
    return size;
}

bool isLzmaFile(std::span<const uint8_t> bytes) {
    // Exactly 13 bytes would be a header with no stream, and the byte at index 13 is read below.
    if (bytes.size() <= kFileHeaderSize) return false;
    const uint64_t size = statedSize(bytes);
    return (size == kUnknownSize || size < kLargestStatedSize) && bytes[kFileHeaderSize] == 0;
}

}  // namespace

std::optional<LzmaLayout> lzmaLayout(std::span<const uint8_t> bytes, int64_t size, std::string& error) {
    // This has to come before the property check: 0xFD is 253, above the limit of 224, and would
    // be reported as bad properties.
    if (bytes.size() >= sizeof kXzMagic && std::equal(kXzMagic, kXzMagic + sizeof kXzMagic, bytes.begin())) {
        error = std::string("is an .xz file; ") + kExpected;
        return std::nullopt;
    }
    if (bytes.size() <= kLzmaPropertyBytes) {
        error = std::string("is too short for LZMA properties and a stream; ") + kExpected;
        return std::nullopt;
    }
    if (bytes[0] > kLargestPropertyByte) {
        error = std::string("does not start with LZMA properties; ") + kExpected;
        return std::nullopt;
    }
    if (!isLzmaFile(bytes)) {
        if (bytes[kLzmaPropertyBytes] != 0) {
            error = std::string("is not an LZMA stream (its 6th byte is not 0); ") + kExpected;
            return std::nullopt;
        }
        return LzmaLayout::Runtime;
    }
    const uint64_t stated = statedSize(bytes);
    // A size of all ones states nothing, so the caller's size stands.
    if (stated != kUnknownSize && stated != uint64_t(size)) {
        error = "is an .lzma file of " + std::to_string(stated) + " bytes, not " + std::to_string(size);
        return std::nullopt;
    }
    return LzmaLayout::LzmaFile;
}

}  // namespace tools::media_tool
