/*
 * Checks a PNG file in two independent ways. readPng has libpng decode it to one 32-bit word a
 * pixel, while isStrictPng walks the chunks itself and uses zlib only for the checksums and the
 * inflating. The two share no state and can be called in either order. Both write *why only on
 * failure, so it must point to a string and keeps its old text after a success.
 */
#include "tests/tools/png_reading.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace tests::tools {

std::optional<PngPixels> readPng(const std::filesystem::path& path, std::string* why) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    PngPixels read;
    if (png_image_begin_read_from_file(&image, path.c_str())) {
        read.width = image.width;
        read.height = image.height;
        // Has to be read before the next line replaces the file's own format with the one wanted
        // for the output.
        read.withAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        image.format = PNG_FORMAT_RGBA;
        read.pixels.resize(size_t(image.width) * image.height);
        // A row stride of 0 means rows packed without gaps, which is how pixels was sized.
        if (png_image_finish_read(&image, nullptr, read.pixels.data(), 0, nullptr)) return read;
    }
    *why = image.message;
    png_image_free(&image);
    return std::nullopt;
}

namespace {

uint32_t bigEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

}  // namespace

bool isStrictPng(const std::filesystem::path& path, int64_t rowBytes, int64_t height, std::string* why) {
    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    if (file.size() < sizeof kSignature || !std::equal(kSignature, kSignature + sizeof kSignature, file.begin())) {
        *why = "no PNG signature";
        return false;
    }
    std::vector<uint8_t> stream;
    size_t at = sizeof kSignature;
    bool ended = false;
    while (!ended) {
        // 12 bytes are the length, type and CRC around the data. The first test makes sure the
        // length can be read and that the second subtraction cannot wrap below zero.
        if (file.size() - at < 12 || file.size() - at - 12 < bigEndian32(&file[at])) {
            *why = "a chunk cut short at byte " + std::to_string(at);
            return false;
        }
        const uint32_t length = bigEndian32(&file[at]);
        const std::string type(file.begin() + long(at) + 4, file.begin() + long(at) + 8);
        const uint8_t* data = &file[at + 8];
        // The CRC covers the type and the data but not the length; the outer call carries on from
        // the inner one's value.
        if (crc32(crc32(0, &file[at + 4], 4), data, length) != bigEndian32(data + length)) {
            *why = "a wrong CRC on the " + type + " chunk at byte " + std::to_string(at);
            return false;
        }
        // The IDAT chunks are pieces of a single zlib stream, so they are joined before inflating.
        if (type == "IDAT") stream.insert(stream.end(), data, data + length);
        ended = type == "IEND";
        at += 12 + length;
    }
    if (at != file.size()) {
        *why = "bytes after IEND";
        return false;
    }
    // One byte more than the rows need, to tell a stream that holds more.
    std::vector<uint8_t> rows(size_t((rowBytes + 1) * height) + 1);
    uLongf size = uLongf(rows.size());
    const int status = uncompress(rows.data(), &size, stream.data(), uLong(stream.size()));
    // For 500 rows of 2,800 bytes the buffer has 1,400,501 and size must come back as 1,400,500.
    // One byte too many fills the buffer and fails on size; more than that fails on status.
    if (status != Z_OK || size != rows.size() - 1) {
        *why = "image data that inflate to " + std::to_string(size) + " bytes with zlib status " +
               std::to_string(status) + ", not " + std::to_string(rows.size() - 1);
        return false;
    }
    return true;
}

}  // namespace tests::tools
