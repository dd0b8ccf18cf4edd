#include "tests/card_tool/picture_files.h"

#include <gtest/gtest.h>
#include <lzma.h>

#include <cstdlib>
#include <fstream>

namespace tests::card_tool {
namespace {

namespace fs = std::filesystem;
using tools::assets::Bytes;

void put16be(Bytes& out, uint32_t value) {
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void put32be(Bytes& out, uint32_t value) {
    put16be(out, value >> 16);
    put16be(out, value & 0xFFFF);
}

// `segment` (a marker and its payload, the length filled in here) right after the JPEG's SOI.
Bytes withSegment(const Bytes& jpeg, uint8_t marker, const Bytes& payload) {
    Bytes segment = {0xFF, marker};
    put16be(segment, uint32_t(payload.size() + 2));
    segment.insert(segment.end(), payload.begin(), payload.end());
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

}  // namespace

void Pattern::set(int x, int y, Rgb colour, uint8_t alpha) {
    uint8_t* p = &rgba[size_t(y * width + x) * 4];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = alpha;
}

Pattern quadrants(int width, int height, const Rgb (&colours)[4]) {
    Pattern pattern{width, height, std::vector<uint8_t>(size_t(width * height) * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pattern.set(x, y, colours[(y >= height / 2) * 2 + (x >= width / 2)]);
    return pattern;
}

void writeNetpbm(const fs::path& path, const Pattern& pattern, bool alpha) {
    std::ofstream out(path, std::ios::binary);
    const std::string size = std::to_string(pattern.width) + " " + std::to_string(pattern.height);
    if (alpha)
        out << "P7\nWIDTH " << pattern.width << "\nHEIGHT " << pattern.height
            << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    else out << "P6\n" << size << "\n255\n";
    for (size_t i = 0; i < pattern.rgba.size(); i += 4)
        out.write(reinterpret_cast<const char*>(&pattern.rgba[i]), alpha ? 4 : 3);
    ASSERT_TRUE(out.good()) << path;
}

void run(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    ASSERT_EQ(status, 0) << command;
}

void writePicture(const fs::path& file, const Pattern& pattern, const fs::path& scratch) {
    const std::string extension = file.extension().string();
    const bool alpha = extension == ".png";
    const fs::path plain = scratch / (file.stem().string() + (alpha ? ".pam" : ".ppm"));
    writeNetpbm(plain, pattern, alpha);
    if (extension == ".webp") run("cwebp -quiet -q 95 " + quoted(plain) + " -o " + quoted(file));
    else if (extension == ".jp2" || extension == ".j2k")
        run("opj_compress -i " + quoted(plain) + " -o " + quoted(file));
    else run("convert " + quoted(plain) + (extension == ".jpg" ? " -quality 95 " : " ") + quoted(file));
}

Bytes withExif(const Bytes& jpeg, int orientation, const std::string& make) {
    Bytes tiff = {'M', 'M', 0, 42};
    put32be(tiff, 8);  // the first IFD, right after this header
    const uint32_t entries = make.empty() ? 1 : 2;
    put16be(tiff, entries);
    const uint32_t dataAt = 8 + 2 + 12 * entries + 4;
    if (!make.empty()) {  // 0x010F Make, ASCII, stored after the IFD
        put16be(tiff, 0x010F);
        put16be(tiff, 2);
        put32be(tiff, uint32_t(make.size() + 1));
        put32be(tiff, dataAt);
    }
    put16be(tiff, 0x0112);  // Orientation, SHORT, in the entry itself
    put16be(tiff, 3);
    put32be(tiff, 1);
    put16be(tiff, uint32_t(orientation));
    put16be(tiff, 0);
    put32be(tiff, 0);  // no next IFD
    tiff.insert(tiff.end(), make.begin(), make.end());
    if (!make.empty()) tiff.push_back(0);
    Bytes payload = {'E', 'x', 'i', 'f', 0, 0};
    payload.insert(payload.end(), tiff.begin(), tiff.end());
    return withSegment(jpeg, 0xE1, payload);
}

Bytes withComment(const Bytes& jpeg, const std::string& text) {
    return withSegment(jpeg, 0xFE, Bytes(text.begin(), text.end()));
}

Bytes withFrameSize(Bytes jpeg, uint16_t width, uint16_t height) {
    // Segments from after SOI: FF, a marker, a 16-bit length counting itself; a baseline or
    // progressive frame header holds the precision, then the height and the width.
    for (size_t at = 2; at + 9 <= jpeg.size();) {
        const uint8_t marker = jpeg[at + 1];
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            jpeg[at + 5] = uint8_t(height >> 8);
            jpeg[at + 6] = uint8_t(height);
            jpeg[at + 7] = uint8_t(width >> 8);
            jpeg[at + 8] = uint8_t(width);
            return jpeg;
        }
        at += 2 + (size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    }
    ADD_FAILURE() << "no frame header in the JPEG";
    return jpeg;
}

Bytes pngHeader(uint32_t width, uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto chunk = [&out](const char* type, const Bytes& data) {
        put32be(out, uint32_t(data.size()));
        Bytes typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        out.insert(out.end(), typed.begin(), typed.end());
        put32be(out, lzma_crc32(typed.data(), typed.size(), 0));  // PNG's CRC-32 is the same one
    };
    Bytes header;
    put32be(header, width);
    put32be(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlacing
    chunk("IHDR", header);
    chunk("IDAT", {});
    chunk("IEND", {});
    return out;
}

}  // namespace tests::card_tool
